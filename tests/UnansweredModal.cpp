// Linked into every test and benchmark: a message box that nobody answers would hold the run in
// its own event loop for ever. One still open after its bound ends the run at once, naming it.
// (Other modal windows are left alone: tests show the entry editor modal and drive it without
// an event loop of its own.)

#include "UnansweredModal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

class UnansweredModalGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched); box && box->isModal())
                QTimer::singleShot(liveModalWatchers > 0 ? 15000 : 2000, this,
                                   [box = QPointer<QMessageBox>(box)] { failIfOpen(box); });
        }
        return false;
    }

private:
    static void failIfOpen(const QPointer<QMessageBox> &box) {
        if (box && box->isVisible() && QApplication::activeModalWidget() == box)
            qFatal("Meldung ohne Antwort: \"%s\" %s", qPrintable(box->windowTitle()),
                   qPrintable(box->text()));
    }
};

void installGuard() {
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new UnansweredModalGuard(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installGuard)
