#include "widgets/PVOfficeButton.h"

#include "widgets/Gradient.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr TColor disabledCaptionColor = colorFromRgb(127, 127, 127);

void paintBackground(QPainter &painter, const QRect &area, TDirection effect, TColor start,
                     TColor end, const QPalette &palette) {
    switch (effect) {
    case bdFlat:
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
        break;
    }
}

} // namespace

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
    repaint();
}

void TPVOfficeButton::setActive(bool active) {
    mActive = active;
    repaint();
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
}

void TPVOfficeButton::setFontColor(TColor color) {
    mFontColor = color;
    QPalette own = palette();
    own.setColor(QPalette::WindowText,
                 toQColor(color, parentWidget() ? parentWidget()->palette() : palette()));
    setPalette(own);
    repaint();
}

void TPVOfficeButton::paintEvent(QPaintEvent *) {
    const TPVOfficeState state =
        pvOfficeState(isEnabled(), mActive, mMouseInside, mMouseOverEffect);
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
        const int baseline = at.y() + metrics.ascent();
        painter.setPen(toQColor(mTextShadowColor, palette()));
        painter.drawText(at.x() + 1, baseline + 1, mCaption);
        painter.setPen(state == TPVOfficeState::Disabled ? toQColor(disabledCaptionColor, palette())
                                                         : palette().color(QPalette::WindowText));
        painter.drawText(at.x(), baseline, mCaption);
    }

    if (mShowBorderColor) {
        painter.setPen(toQColor(mColorStdBorder, palette()));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool TPVOfficeButton::followsMouse() const {
    return isEnabled() && mMouseOverEffect;
}

bool TPVOfficeButton::ownSurfaceAt(QPoint pos) const {
    for (const QWidget *child = childAt(pos); child && child != this;
         child = child->parentWidget()) {
        if (qobject_cast<const TPVOfficeButton *>(child)) {
            return false;
        }
    }
    return true;
}

bool TPVOfficeButton::nestedPanelUnderMouse() const {
    const QList<TPVOfficeButton *> nested = findChildren<TPVOfficeButton *>();
    return std::any_of(nested.begin(), nested.end(),
                       [](const TPVOfficeButton *panel) { return panel->underMouse(); });
}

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
            if (!self || !self->followsMouse() || !self->underMouse() ||
                self->nestedPanelUnderMouse()) {
                return;
            }
            self->mMouseInside = true;
            self->repaint();
        },
        Qt::QueuedConnection);
}

void TPVOfficeButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        mClickPending = true;
    }
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TPVOfficeButton::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const bool click = mClickPending && rect().contains(pos);
        mClickPending = false;
        if (click) {
            emit clicked();
        }
    }
    emit mouseReleased(event->button(), event->modifiers(), pos);
}

// The second press of a double click raises doubleClicked() instead of arming a second click.
void TPVOfficeButton::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        mClickPending = false;
        emit doubleClicked();
    }
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TPVOfficeButton::mouseMoveEvent(QMouseEvent *event) {
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}
