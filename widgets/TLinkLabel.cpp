/*
 * Makes a label behave as a link for mouse, keyboard and assistive technology. Key presses and the
 * accessible press action go through click(), which checks that the link is enabled, while a mouse
 * release emits clicked() itself. The first link constructed registers a factory through which Qt
 * obtains the accessible interface for links.
 */
#include "widgets/TLinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

using namespace Qt::StringLiterals;

namespace {

class TLinkLabelAccessible : public QAccessibleWidget {
public:
    explicit TLinkLabelAccessible(TLinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {
        addControllingSignal(u"clicked()"_s);
    }

    QString text(QAccessible::Text t) const override {
        // A name set explicitly with setAccessibleName wins; the visible text stands in only when
        // there is none.
        if (t == QAccessible::Name && link()->accessibleName().isEmpty())
            return link()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        // Press comes first, ahead of the actions the base class offers, such as setting the
        // focus.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // Queued, so a command that opens a modal box does not hold up the caller.
        QMetaObject::invokeMethod(link(), &TLinkLabel::click, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override {
        if (actionName == pressAction())
            return {u"Space"_s};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    TLinkLabel *link() const { return static_cast<TLinkLabel *>(widget()); }
};

QAccessibleInterface *linkFactory(const QString &className, QObject *object) {
    // Other classes get nullptr, which leaves them to Qt's other factories.
    if (className == QLatin1StringView(TLinkLabel::staticMetaObject.className())) {
        if (auto *link = qobject_cast<TLinkLabel *>(object))
            return new TLinkLabelAccessible(link);
    }
    return nullptr;
}

void installLinkFactory() {
    // A static local is initialised once, so the factory is registered a single time however many
    // links are made.
    static const bool installed = [] {
        QAccessible::installFactory(&linkFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    installLinkFactory();
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: a mouse click must not pull the focus out of the window's fields.
    setFocusPolicy(Qt::TabFocus);
    // Only the text role changes; the rest of the palette stays as the label had it.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    setPalette(colours);
    adjustSize();
}

void TLinkLabel::click() {
    if (isEnabled())
        emit clicked();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event) {
    // The label keeps receiving the mouse while the button is held, so the release can arrive from
    // outside it. Checking the position lets the user cancel by dragging off the link.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::keyPressEvent(QKeyEvent *event) {
    const bool activationKey = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                               event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier; without masking it out, that key would fail
    // the test for no modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Ignoring auto-repeat makes a held key click once. Combinations such as Ctrl+Return go on to
    // the base class.
    if (activationKey && modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A link has no pressed look; without this frame a keyboard user cannot see the focus.
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Some styles draw the focus frame only when the focus came from the keyboard, so both flags
    // are set.
    focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    focus.rect = rect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}
