#include "app/TSessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1}; // written by the handler, read by the notifier
int instances = 0;            // the signals are caught while one lives

extern "C" void onEndSignal(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; a full socket already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void catchEndSignals(bool on) {
    struct sigaction action = {};
    action.sa_handler = on ? onEndSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// One notifier for the process, made with the first object and kept while the application
// lives; each object hears it.
QSocketNotifier *endSignalNotifier() {
    static QSocketNotifier *notifier = []() -> QSocketNotifier * {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
            return nullptr;
        auto *made =
            new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(made, &QSocketNotifier::activated, made, [] {
            char byte = 0;
            [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        });
        return made;
    }();
    return notifier;
}
#endif

} // namespace

TSessionEnd::TSessionEnd(QObject *parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    if (QSocketNotifier *notifier = endSignalNotifier()) {
        connect(notifier, &QSocketNotifier::activated, this, &TSessionEnd::endRequested);
        if (instances++ == 0)
            catchEndSignals(true);
    }
#endif
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { emit endRequested(); });
}

TSessionEnd::~TSessionEnd() {
#ifdef Q_OS_UNIX
    // With nobody left to end the program, the signals end it as by default.
    if (endSignalNotifier() && --instances == 0)
        catchEndSignals(false);
#endif
}
