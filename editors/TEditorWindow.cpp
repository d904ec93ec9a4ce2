/*
 * Gives the dialogs their common frame: a frameless window with a background panel, factories for
 * the controls on it, and shared handling of opening, closing and keys. A derived class builds its
 * controls in its constructor, shows itself with openOver() and leaves through closeBack(), which
 * returns to the opener remembered in between. Closing by the window system is routed to the
 * derived cancelByClose(), and Escape and Return to whichever buttons were registered.
 */
#include "editors/TEditorWindow.h"

#include "rules/EntryRules.h"
#include "widgets/DateTimeKeys.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeScheme.h"
#include "widgets/SecondaryWindow.h"
#include "widgets/WindowDrag.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A plain top-level widget counts as a client area; screen readers look for a dialog.
QAccessibleInterface *dialogFactory(const QString &className, QObject *object) {
    // Qt asks the factories for the object's own class first and then for each base class, so
    // derived dialogs are caught here by the base's name. Null lets the search go on.
    if (className == QLatin1StringView(TEditorWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    return nullptr;
}

// Tab and Shift+Tab leave a date field at once, as every other field; the arrow keys move
// between its parts.
class WholeFieldTab : public QObject {
public:
    // The field becomes the filter's parent, so the filter is destroyed with it.
    WholeFieldTab(QObject *field, std::function<void(bool next)> moveFocus)
        : QObject(field), mMoveFocus(std::move(moveFocus)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Tab with Ctrl or Alt is passed on untouched.
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift; both move
                // backwards. Returning true keeps the key from the date field, which would step to
                // its next part.
                mMoveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool next)> mMoveFocus;
};

} // namespace

// A main window at left 100, 800 wide, puts a 340 wide dialog at 100 + 460 / 2 = 330. At left 0
// and 300 wide the sum is -20, which becomes 0.
QPoint firstDialogPosition(const QRect &mainWindow, QSize dialog) {
    return {std::max(0, mainWindow.left() + (mainWindow.width() - dialog.width()) / 2),
            std::max(0, mainWindow.top() + (mainWindow.height() - dialog.height()) / 2)};
}

TEditorWindow::TEditorWindow(QWidget *mainWindow, QSize clientSize)
    // The main window as parent makes it the window system's transient parent.
    : QWidget(mainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mMainWindow(mainWindow), mMadeWidth(clientSize.width()) {
    makeSecondaryWindow(this);
    // A static initialiser runs once per process, so the factory is installed with the first
    // dialog and not again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&dialogFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFixedSize(clientSize);
    QFont plain(u"Arial"_s);
    plain.setPixelSize(11);
    setFont(plain);
    mBackground = new TPVOfficeButton(this);
    applyPVOfficeScheme(*mBackground, PVOfficeScheme::DialogBackground);
    mBackground->setGeometry(QRect(QPoint(0, 0), clientSize));
}

void TEditorWindow::openOver(QWidget *opener) {
    mOpener = opener;
    // Moved before it is shown, so the window does not jump. Later openings skip this and keep the
    // place the user dragged it to.
    if (!mShownBefore && mMainWindow)
        move(firstDialogPosition(mMainWindow->frameGeometry(), frameGeometry().size()));
    mShownBefore = true;
    showSecondaryWindow(this);
}

void TEditorWindow::closeBack() {
    // The opener is cleared before anything is shown, so a second call merely hides and does not
    // bring the opener forward again.
    QWidget *opener = std::exchange(mOpener, nullptr);
    hide();
    if (opener) {
        opener->show();
        opener->raise();
        opener->activateWindow();
    }
}

void TEditorWindow::closeEvent(QCloseEvent *event) {
    // An already hidden dialog has been left before; cancelling it again would run the derived
    // class's cancel steps twice.
    if (!isVisible()) {
        event->accept();
        return;
    }
    try {
        // Returning normally lets the window close; an override that has to keep it open must
        // throw.
        cancelByClose();
        event->accept();
    } catch (...) {
        // The dialog stays open on its row, so nothing typed is lost.
        event->ignore();
        showErrorBox(std::current_exception());
    }
}

void TEditorWindow::keyPressEvent(QKeyEvent *event) {
    // Enter on the number pad carries the keypad modifier and would otherwise not count as
    // unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    TPVOfficeButton *button = nullptr;
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        button = mCancelButton;
    } else if (modifiers == Qt::NoModifier &&
               (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A line break belongs to the memo, whether or not it takes the key.
        QWidget *field = focusWidget();
        const bool multiLine =
            qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QTextEdit *>(field);
        button = multiLine ? nullptr : mDefaultButton;
    }
    // A held key clicks once: its repeats are not turned into further clicks.
    if (!button || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    button->click();
}

TPVOfficeButton *TEditorWindow::makeTitle(const QString &caption, const QRect &rect,
                                          bool surchargeScheme) {
    auto *title = new TPVOfficeButton(mBackground);
    applyPVOfficeScheme(*title, surchargeScheme ? PVOfficeScheme::SurchargeCaptionBar
                                                : PVOfficeScheme::CaptionBar);
    title->setCaption(caption);
    title->setGeometry(rect);
    enableWindowDrag(title);
    mTitle = title;
    return title;
}

void TEditorWindow::setClientWidth(int width) {
    width = std::max(width, mMadeWidth);
    // Read before the resize below, as the title grows by the same difference. Made and shown at
    // 340, a request for 400 adds 60; a later one for 300 is raised to 340 and takes the 60 off
    // again.
    const int grown = width - this->width();
    if (grown == 0)
        return;
    setFixedWidth(width);
    mBackground->resize(width, mBackground->height());
    if (mTitle)
        mTitle->resize(mTitle->width() + grown, mTitle->height());
}

TPVOfficeButton *TEditorWindow::makeCommandButton(const QString &caption, const QRect &rect,
                                                  std::function<void()> onClick) {
    auto *button = new TPVOfficeButton(mBackground);
    applyPVOfficeScheme(*button, PVOfficeScheme::CommandButton);
    button->setCaption(caption);
    button->setGeometry(rect);
    button->setKeyboardActivatable(true);
    // guarded() wraps the handler because an exception must not escape from a slot into Qt's event
    // loop.
    connect(button, &TPVOfficeButton::clicked, this, guarded(std::move(onClick)));
    return button;
}

QLabel *TEditorWindow::makeLabel(const QString &text, QPoint pos) {
    auto *label = new QLabel(text, mBackground);
    QFont bold = font();
    bold.setBold(true);
    label->setFont(bold);
    // Sized after the bold font is set, since bold text needs more room.
    label->adjustSize();
    label->move(pos);
    return label;
}

QDateEdit *TEditorWindow::makeDateField(const QRect &rect) {
    auto *field = new QDateEdit(mBackground);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setDateRange(QDate(firstEntryYear, 1, 1), QDate(lastEntryYear, 12, 31));
    field->setGeometry(rect);
    // Before the typing keys, so they see the Tab first and take what was typed.
    field->installEventFilter(
        new WholeFieldTab(field, [this](bool next) { focusNextPrevChild(next); }));
    // Has to stay after the Tab filter: Qt calls the filter installed last first.
    installDateTimeKeys(field);
    return field;
}
