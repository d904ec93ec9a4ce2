#pragma once

#include <QApplication>

// The application object: German texts and formats whatever the system's locale, and the one
// place where an error that no handler caught is shown (the general error box); the program
// goes on after it.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
