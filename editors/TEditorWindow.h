#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class QDateEdit;
class QLabel;
class TPVOfficeButton;

// Where a dialog of size dialog first appears over the main window's outer rectangle: centred,
// halves truncated toward zero, the left and top edges clamped at 0.
QPoint firstDialogPosition(const QRect &mainWindow, QSize dialog);

// The borderless, on-top window every editor and master-data dialog is. While it is open the
// window that opened it (and every other window) refuses input but looks as before. The first
// showing centres it on the main window; afterwards it reappears where it was left. The title panel
// drags the window. Escape clicks the cancel button, Return or Enter the default button unless a
// multi-line field has the focus; keys a field handles itself stay with it.
class TEditorWindow : public QWidget {
    Q_OBJECT

public:
    // mainWindow becomes the parent widget, so the window must be destroyed before it; it may be
    // null (then the first showing keeps the position).
    // clientSize in pixels; the window cannot be resized.
    TEditorWindow(QWidget *mainWindow, QSize clientSize);

    // The window that opened this one; null while hidden.
    QWidget *opener() const { return mOpener; }

protected:
    // Shows, raises and activates this window above opener.
    void openOver(QWidget *opener);
    // Hides this window, then shows and activates its opener again.
    void closeBack();

    // Closing by the window system counts as the dialog's own cancel.
    virtual void cancelByClose() = 0;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // The full-window background panel all controls stand on.
    TPVOfficeButton *background() const { return mBackground; }
    TPVOfficeButton *makeTitle(const QString &caption, const QRect &rect, bool surchargeScheme);
    // Makes the window width pixels wide (never less than it was made), the background and
    // the title bar with it; the other controls keep their places.
    void setClientWidth(int width);
    // A button the Tab key reaches and Space or Return click; a click runs onClick, with its
    // errors shown in the error box.
    TPVOfficeButton *makeCommandButton(const QString &caption, const QRect &rect,
                                       std::function<void()> onClick);
    // Not owned; null for none.
    void setCancelButton(TPVOfficeButton *button) { mCancelButton = button; }
    void setDefaultButton(TPVOfficeButton *button) { mDefaultButton = button; }
    // A bold label with its top-left corner at pos.
    QLabel *makeLabel(const QString &text, QPoint pos);
    // A date field "dd.MM.yyyy" with a calendar, from 1 January 1900 on, that takes a date typed
    // the German way key by key and opens its calendar with Alt+Down or F4; Tab and Shift+Tab
    // leave it at once, the arrow keys move between its parts.
    QDateEdit *makeDateField(const QRect &rect);

private:
    QWidget *mMainWindow;
    QWidget *mOpener = nullptr;
    TPVOfficeButton *mBackground;
    TPVOfficeButton *mTitle = nullptr;
    int mMadeWidth;
    TPVOfficeButton *mCancelButton = nullptr;
    TPVOfficeButton *mDefaultButton = nullptr;
    bool mShownBefore = false;
};
