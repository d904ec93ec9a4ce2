/*
 * Watches the application's native events for a close message to one window. It takes the message
 * only while a different modal widget is active; otherwise Qt handles it as usual. A match is
 * swallowed and the handler is queued on the window, so it runs from the event loop and not inside
 * the filter. The filter has no QObject parent; the window's destruction removes and deletes it.
 */
#include "app/BlockedClose.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

#ifdef STUNDIX_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

#ifdef STUNDIX_XCB
// The 1 asks for an existing atom only, so a name that nobody registered gives XCB_ATOM_NONE, as
// does a failed request. xcb allocates the reply with malloc; the caller frees it.
xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}
#endif

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    BlockedCloseFilter(QWidget *window, std::function<void()> onRequest)
        : mWindow(window), mOnRequest(std::move(onRequest)) {
#ifdef STUNDIX_XCB
        // Other platforms (offscreen, Wayland) have no connection.
        const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
            mProtocols = atom(connection, "WM_PROTOCOLS");
            mDeleteWindow = atom(connection, "WM_DELETE_WINDOW");
        }
#endif
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        const QWidget *modal = QApplication::activeModalWidget();
        // windowHandle() is tested before isCloseRequest, whose winId() would create a native
        // window for a widget that has none yet.
        if (!mWindow || !mWindow->windowHandle() || !modal || modal == mWindow ||
            !isCloseRequest(eventType, message))
            return false;
        // After the event: the handler may ask a question, which must not run inside it.
        QMetaObject::invokeMethod(mWindow, mOnRequest, Qt::QueuedConnection);
        return true;
    }

private:
    bool isCloseRequest([[maybe_unused]] const QByteArray &eventType,
                        [[maybe_unused]] void *message) const {
#ifdef STUNDIX_XCB
        if (eventType == "xcb_generic_event_t") {
            const auto *event = static_cast<const xcb_generic_event_t *>(message);
            // The top bit marks an event sent by another client, as close requests are:
            // XCB_CLIENT_MESSAGE (33) then arrives as 161, and 161 & 0x7f is 33 again.
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                return false;
            const auto *client = static_cast<const xcb_client_message_event_t *>(message);
            return mDeleteWindow != XCB_ATOM_NONE &&
                   client->window == xcb_window_t(mWindow->winId()) && client->format == 32 &&
                   client->type == mProtocols && client->data.data32[0] == mDeleteWindow;
        }
#endif
#ifdef Q_OS_WIN
        if (eventType == "windows_generic_MSG") {
            const MSG *msg = static_cast<const MSG *>(message);
            // Windows uses the low four bits of wParam itself in WM_SYSCOMMAND, so 0xF063 must
            // still count as SC_CLOSE (0xF060).
            return msg->hwnd == reinterpret_cast<HWND>(mWindow->winId()) &&
                   (msg->message == WM_CLOSE ||
                    (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xfff0) == SC_CLOSE));
        }
#endif
        return false;
    }

    QPointer<QWidget> mWindow;
    std::function<void()> mOnRequest;
#ifdef STUNDIX_XCB
    xcb_atom_t mProtocols = XCB_ATOM_NONE;
    xcb_atom_t mDeleteWindow = XCB_ATOM_NONE;
#endif
};

} // namespace

void onBlockedCloseRequest(QWidget *window, std::function<void()> onRequest) {
    auto *filter = new BlockedCloseFilter(window, std::move(onRequest));
    qApp->installNativeEventFilter(filter);
    QObject::connect(window, &QObject::destroyed, qApp, [filter] {
        qApp->removeNativeEventFilter(filter);
        delete filter;
    });
}
