#pragma once

#include <QApplication>

#include <memory>

class TLogFile;

// The application object: German texts and formats whatever the system's locale, and the one
// place where an error that no handler caught is shown (the general error box, once the failed
// event has been delivered); the program goes on after it. It keeps the log file of warnings beside
// the user's settings while it lives.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Names, version and Qt's own texts in German (dialogs, buttons, the command line help),
    // whatever the desktop's language; for the application object app.
    static void setUp(QCoreApplication &app);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::unique_ptr<TLogFile> mLog;
};
