#pragma once

#include <QObject>

// The desktop ending the program from outside: SIGTERM (what a logout or a shutdown sends, and
// `kill`), SIGHUP (the terminal it runs in closed) and the session manager's request to save
// before the session ends. The signal handler only writes to a socket pair, so the end runs in
// the event loop like any other event. The signals are caught while an object lives; needs
// the application object.
class TSessionEnd : public QObject {
    Q_OBJECT

public:
    explicit TSessionEnd(QObject *parent = nullptr);
    ~TSessionEnd() override;

signals:
    void endRequested();
};
