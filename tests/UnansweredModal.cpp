// Linked into every test and benchmark: a modal window that nobody answers would hold the run
// in its own event loop for ever. One still open after its bound ends the run at once, naming
// the window.

#include "UnansweredModal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class UnansweredModalGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->isModal())
                QTimer::singleShot(liveModalWatchers > 0 ? 15000 : 2000, this,
                                   [window = QPointer<QWidget>(window)] { failIfOpen(window); });
        }
        return false;
    }

private:
    static void failIfOpen(const QPointer<QWidget> &window) {
        if (!window || !window->isVisible() || QApplication::activeModalWidget() != window)
            return;
        const auto *box = qobject_cast<const QMessageBox *>(window.data());
        qFatal("Modales Fenster ohne Antwort: \"%s\" %s", qPrintable(window->windowTitle()),
               box ? qPrintable(box->text()) : window->metaObject()->className());
    }
};

void installGuard() {
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new UnansweredModalGuard(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installGuard)
