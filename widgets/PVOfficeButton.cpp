/*
 * Paints a panel whose colours follow from a few flags and turns raw mouse and key events into
 * signals. The setters of the look store a value and repaint; paintEvent() then asks
 * pvOfficeState() for the state, picks that state's colour pair and draws background, caption,
 * frame and focus mark in that order. Nested panels cooperate over mMouseInside: a panel that the
 * pointer enters or leaves tells the panels around it, so that only the surface under the pointer
 * is highlighted. A mouse click needs a press first, remembered in mClickPending, while the
 * keyboard goes through click().
 */
#include "widgets/PVOfficeButton.h"

#include "widgets/Gradient.h"
#include "widgets/PVAccessibleFactory.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QPen>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <utility>

namespace {

// Replaces the font colour for the caption of a disabled panel, whatever setFontColor() was given;
// the shadow keeps its own colour.
constexpr TColor disabledCaptionColor = colorFromRgb(127, 127, 127);

// Direction is expressed by the axis and the order of the two colours alone: bdDown is bdUp with
// start and end exchanged, and bdRight is bdLeft exchanged in the same way.
void paintBackground(QPainter &painter, const QRect &area, TDirection effect, TColor start,
                     TColor end, const QPalette &palette) {
    switch (effect) {
    case bdFlat:
        // The end colour plays no part here. The fill stays one pixel inside the area, 73 × 23 on
        // a 75 × 25 panel, so the outer ring shows the cleared background unless the frame is
        // drawn over it.
        painter.fillRect(area.adjusted(1, 1, -1, -1), toQColor(start, palette));
        break;
    case bdUp:
        paintGradient(painter, area, start, end, Qt::Vertical);
        break;
    case bdDown:
        paintGradient(painter, area, end, start, Qt::Vertical);
        break;
    case bdLeft:
        paintGradient(painter, area, start, end, Qt::Horizontal);
        break;
    case bdRight:
        paintGradient(painter, area, end, start, Qt::Horizontal);
        break;
    case bdStretchImage:
    case bdTileImage:
    case bdHorzIn:
    case bdHorzOut:
    case bdVertIn:
    case bdVertOut:
        // These directions are listed instead of using a default, so that a compiler's switch
        // warning can point out a newly added one. The cleared background stays visible.
        break;
    }
}

} // namespace

// The order of the tests is the precedence: with all four flags true the result is Active, so the
// chosen panel does not change its look under the pointer.
TPVOfficeState pvOfficeState(bool enabled, bool active, bool mouseInside, bool mouseOverEffect) {
    if (!enabled) {
        return TPVOfficeState::Disabled;
    }
    if (active) {
        return TPVOfficeState::Active;
    }
    if (mouseInside && mouseOverEffect) {
        return TPVOfficeState::MouseOver;
    }
    return TPVOfficeState::Standard;
}

// On a 75 × 25 panel a centred text of 40 × 15 starts at (17, 5); one 90 pixels wide starts at x =
// -7, or at x = -15 when right-justified.
QPoint captionPosition(TAlignment alignment, QSize panel, QSize text) {
    int x = 0;
    switch (alignment) {
    case taLeftJustify:
        x = 0;
        break;
    case taRightJustify:
        x = panel.width() - text.width();
        break;
    case taCenter:
        x = (panel.width() - text.width()) / 2;
        break;
    }
    return {x, (panel.height() - text.height()) / 2};
}

TPVOfficeButton::TPVOfficeButton(QWidget *parent) : QWidget(parent) {
    // Runs for every panel built, so it has to bear repeated calls.
    installPVAccessibleFactory();
    // The area is cleared to the colour of whatever the panel sits on; the palette's Window
    // role is inherited from the parent unless someone sets it.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::NoFocus);
    // mouseMoved() reports moves without a pressed button too.
    setMouseTracking(true);
    resize(75, 25);
}

void TPVOfficeButton::setAlignment(TAlignment alignment) {
    mAlignment = alignment;
    // repaint() paints a visible panel before it returns, where update() would only queue the
    // work, so a series of setter calls costs one paint each.
    repaint();
}

void TPVOfficeButton::setActive(bool active) {
    mActive = active;
    repaint();
    if (mAccessibleKind != TPVAccessibleKind::Automatic) {
        QAccessible::State changed;
        // The state in this event is a mask of what changed, not the new value. The bit is
        // therefore set when the panel becomes inactive too; the receiver reads the new value from
        // the interface, which is why mActive is stored first.
        changed.checked = mAccessibleKind == TPVAccessibleKind::GroupEntry;
        changed.selected = mAccessibleKind == TPVAccessibleKind::PageTab;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void TPVOfficeButton::setShowBorderColor(bool show) {
    mShowBorderColor = show;
    repaint();
}

void TPVOfficeButton::setMouseOverEffect(bool on) {
    mMouseOverEffect = on;
    repaint();
}

void TPVOfficeButton::setBackGroundEffect(TDirection effect) {
    mBackGroundEffect = effect;
    repaint();
}

void TPVOfficeButton::setActiveColorBorder(TColor color) {
    mActiveColorBorder = color;
    repaint();
}

void TPVOfficeButton::setColorStdBorder(TColor color) {
    mColorStdBorder = color;
    repaint();
}

void TPVOfficeButton::setColorMoBorder(TColor color) {
    mColorMoBorder = color;
    repaint();
}

void TPVOfficeButton::setColorDisBorder(TColor color) {
    mColorDisBorder = color;
    repaint();
}

void TPVOfficeButton::setActiveColorStart(TColor color) {
    mActiveColorStart = color;
    repaint();
}

void TPVOfficeButton::setColorStdStart(TColor color) {
    mColorStdStart = color;
    repaint();
}

void TPVOfficeButton::setColorMoStart(TColor color) {
    mColorMoStart = color;
    repaint();
}

void TPVOfficeButton::setColorDisStart(TColor color) {
    mColorDisStart = color;
    repaint();
}

void TPVOfficeButton::setActiveColorEnd(TColor color) {
    mActiveColorEnd = color;
    repaint();
}

void TPVOfficeButton::setColorStdEnd(TColor color) {
    mColorStdEnd = color;
    repaint();
}

void TPVOfficeButton::setColorMoEnd(TColor color) {
    mColorMoEnd = color;
    repaint();
}

void TPVOfficeButton::setColorDisEnd(TColor color) {
    mColorDisEnd = color;
    repaint();
}

void TPVOfficeButton::setTextShadowColor(TColor color) {
    mTextShadowColor = color;
    repaint();
}

void TPVOfficeButton::setCaption(const QString &caption) {
    mCaption = caption;
    repaint();
    // Sent after the caption is stored, so that a listener asking for the name straight away gets
    // the new text.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Resolved against the parent's palette, because the WindowText of the own palette may already
// hold a colour from an earlier call. A panel without a parent has only its own to go by.
void TPVOfficeButton::setFontColor(TColor color) {
    mFontColor = color;
    QPalette own = palette();
    own.setColor(QPalette::WindowText,
                 toQColor(color, parentWidget() ? parentWidget()->palette() : palette()));
    setPalette(own);
    repaint();
}

// Asks Qt on each call, so the answer follows later connects and disconnects. isSignalConnected()
// is protected in QObject, hence this public wrapper.
bool TPVOfficeButton::hasClickHandler() const {
    return isSignalConnected(QMetaMethod::fromSignal(&TPVOfficeButton::clicked));
}

void TPVOfficeButton::setKeyboardActivatable(bool on) {
    mKeyboardActivatable = on;
    // Tab focus only: a mouse click must not pull the focus out of the window's fields.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    // Changing the policy does not take away a focus the panel already has, so it is given up
    // explicitly.
    if (!on && hasFocus())
        clearFocus();
    QAccessible::State changed;
    changed.focusable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

// Stores the kind and nothing else: setActive() and the focus mark in paintEvent() take it up the
// next time they run.
void TPVOfficeButton::setAccessibleKind(TPVAccessibleKind kind) {
    mAccessibleKind = kind;
}

// The keyboard path relies on this check. isEnabled() is also false while a parent widget is
// disabled.
void TPVOfficeButton::click() {
    if (isEnabled())
        emit clicked();
}

void TPVOfficeButton::paintEvent(QPaintEvent *) {
    const TPVOfficeState state =
        pvOfficeState(isEnabled(), mActive, mMouseInside, mMouseOverEffect);
    // The enter and leave handlers skip a disabled panel, so the flag would go stale if the
    // pointer left in the meantime.
    if (state == TPVOfficeState::Disabled) {
        // An enabled-again panel starts in the standard look.
        mMouseInside = false;
    }
    const auto [start, end] = [&]() -> std::pair<TColor, TColor> {
        switch (state) {
        case TPVOfficeState::Disabled:
            return {mColorDisStart, mColorDisEnd};
        case TPVOfficeState::Active:
            return {mActiveColorStart, mActiveColorEnd};
        case TPVOfficeState::MouseOver:
            return {mColorMoStart, mColorMoEnd};
        case TPVOfficeState::Standard:
            break;
        }
        return {mColorStdStart, mColorStdEnd};
    }();

    QPainter painter(this);
    paintBackground(painter, rect(), mBackGroundEffect, start, end, palette());

    if (!mCaption.isEmpty()) {
        const QFontMetrics metrics = fontMetrics();
        const QPoint at = captionPosition(
            mAlignment, size(), QSize(metrics.horizontalAdvance(mCaption), metrics.height()));
        // drawText() takes the baseline, not the top edge: with a top of 5 and an ascent of 12 the
        // caption sits at 17 and its shadow at 18.
        const int baseline = at.y() + metrics.ascent();
        painter.setPen(toQColor(mTextShadowColor, palette()));
        // The shadow goes first, so that the caption covers it where the two overlap.
        painter.drawText(at.x() + 1, baseline + 1, mCaption);
        painter.setPen(state == TPVOfficeState::Disabled ? toQColor(disabledCaptionColor, palette())
                                                         : palette().color(QPalette::WindowText));
        painter.drawText(at.x(), baseline, mCaption);
    }

    if (mShowBorderColor) {
        painter.setPen(toQColor(mColorStdBorder, palette()));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height. Shrinking
        // 75 × 25 to 74 × 24 puts the right and bottom lines on the last visible pixels, 74 and
        // 24.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    // The panel has no pressed look; without this frame a keyboard user cannot see the focus.
    if (mKeyboardActivatable && hasFocus() && mAccessibleKind == TPVAccessibleKind::PageTab) {
        // A dotted line is lost in a tab's gradient: a solid one in the caption's colour.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.setBrush(Qt::NoBrush);
        // The two-pixel pen is centred on the outline, so an inset of 3 covers the pixels from 2
        // to 4 and stays clear of the one-pixel frame.
        painter.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
    } else if (mKeyboardActivatable && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Only the keyboard brings the focus here, so the frame shows whatever the style's
        // guess about the last focus change.
        focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Guards the mouse handlers' changes to mMouseInside and spares the repaint where the look could
// not change.
bool TPVOfficeButton::followsMouse() const {
    return isEnabled() && mMouseOverEffect;
}

// childAt() returns the deepest child, so the parents are walked up to this panel: a label inside
// a nested panel counts as that panel, a label directly on this one as own surface. No child at
// pos also means own surface.
bool TPVOfficeButton::ownSurfaceAt(QPoint pos) const {
    for (const QWidget *child = childAt(pos); child && child != this;
         child = child->parentWidget()) {
        if (qobject_cast<const TPVOfficeButton *>(child)) {
            return false;
        }
    }
    return true;
}

// findChildren() searches recursively, so panels at any depth count.
bool TPVOfficeButton::nestedPanelUnderMouse() const {
    const QList<TPVOfficeButton *> nested = findChildren<TPVOfficeButton *>();
    return std::any_of(nested.begin(), nested.end(),
                       [](const TPVOfficeButton *panel) { return panel->underMouse(); });
}

// Listed from the innermost outwards and ending at the window, so a panel in a dialog does not
// disturb panels of the window that owns the dialog. The window itself is included if it is a
// panel.
QList<TPVOfficeButton *> TPVOfficeButton::enclosingPanels() const {
    QList<TPVOfficeButton *> panels;
    if (isWindow()) {
        return panels;
    }
    for (QWidget *outer = parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto *panel = qobject_cast<TPVOfficeButton *>(outer)) {
            panels.append(panel);
        }
        if (outer->isWindow()) {
            break;
        }
    }
    return panels;
}

// Labels and other plain children leave the pointer on the panel's surface (Qt sends the panel
// no leave for them). A nested panel takes the pointer off it, as if the pointer had left.
void TPVOfficeButton::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    // Told before the own check, because a panel without a mouse-over look still covers the
    // surface of those around it.
    for (TPVOfficeButton *outer : enclosingPanels()) {
        outer->nestedPanelEntered();
    }
    if (!followsMouse()) {
        return;
    }
    // When the pointer lands straight on a nested panel, it never reaches the own surface.
    mMouseInside = ownSurfaceAt(event->position().toPoint());
    repaint();
}

void TPVOfficeButton::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    if (followsMouse()) {
        mMouseInside = false;
        repaint();
    }
    for (TPVOfficeButton *outer : enclosingPanels()) {
        outer->nestedPanelLeft();
    }
}

// Acts at once, unlike nestedPanelLeft(): a pointer on a nested panel is certainly off this
// surface.
void TPVOfficeButton::nestedPanelEntered() {
    if (!followsMouse()) {
        return;
    }
    mMouseInside = false;
    repaint();
}

void TPVOfficeButton::nestedPanelLeft() {
    // Qt tells the nested panel of the leave before it tells this panel whether the pointer
    // left it too, so only after the whole dispatch is it known where the pointer is.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TPVOfficeButton>(this)] {
            // By the time this runs the panel may be gone or disabled, or the pointer may have
            // left it or moved to another nested panel. Going from one nested panel straight to
            // its neighbour thus leaves this one without highlight.
            if (!self || !self->followsMouse() || !self->underMouse() ||
                self->nestedPanelUnderMouse()) {
                return;
            }
            self->mMouseInside = true;
            self->repaint();
        },
        Qt::QueuedConnection);
}

// The base class is not called, as it would ignore the event and so pass the press on to an
// enclosing panel.
void TPVOfficeButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        mClickPending = true;
    }
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TPVOfficeButton::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Qt sends the release here even when the pointer was dragged away, so the position
        // decides: on a 75-pixel width x = 74 still clicks, x = 75 does not.
        const bool click = mClickPending && rect().contains(pos);
        // Reset before the signal, so that a handler running its own event loop finds no pending
        // click.
        mClickPending = false;
        if (click) {
            emit clicked();
        }
    }
    // Follows clicked() on the same object, so a handler of clicked() must not delete the panel
    // outright.
    emit mouseReleased(event->button(), event->modifiers(), pos);
}

// The second press of a double click raises doubleClicked() instead of arming a second click.
void TPVOfficeButton::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        mClickPending = false;
        emit doubleClicked();
    }
    // Keeps presses and releases paired. A left double click raises mousePressed, clicked,
    // mouseReleased, doubleClicked, mousePressed, mouseReleased.
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TPVOfficeButton::mouseMoveEvent(QMouseEvent *event) {
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TPVOfficeButton::keyPressEvent(QKeyEvent *event) {
    // Keys a focused child left unhandled reach the panel too; only its own focus counts.
    const bool activationKey = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                               event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries the keypad modifier and would fail the comparison with
    // NoModifier below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Auto-repeat is left out so that holding a key clicks once. Combinations such as Shift+Space
    // go to the base class.
    if (mKeyboardActivatable && hasFocus() && activationKey && modifiers == Qt::NoModifier &&
        !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}
