/*
 * Draws and drives a two-arrow spinner that steps the number in a line edit, and keeps unwanted
 * keys out of such fields. Mouse presses, the field's arrow keys and accessibility actions meet in
 * stepBy, which takes over a usable typed number, writes the clamped result through setPosition
 * and then raises clicked(). setPosition and setRange do not raise clicked() themselves. The digit
 * filter works separately and needs no spinner on the field.
 */
#include "views/TUpDown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TUpDownAccessible(TUpDown *upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    // Qt asks for the value interface through this call. The cast matters: the second base lies at
    // another address than the first, and a void pointer carries no type to correct that.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(upDown()->Position());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return upDown()->Position(); }
    void setCurrentValue(const QVariant &value) override { upDown()->setPosition(value.toInt()); }
    QVariant maximumValue() const override { return upDown()->Max(); }
    QVariant minimumValue() const override { return upDown()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override {
        const int steps = actionName == increaseAction()   ? 1
                          : actionName == decreaseAction() ? -1
                                                           : 0;
        if (steps == 0) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (!upDown()->isEnabled())
            return;
        // Queued, so a refresh that shows a message box does not hold up the caller.
        QMetaObject::invokeMethod(
            upDown(), [upDown = upDown(), steps] { upDown->stepBy(steps); }, Qt::QueuedConnection);
    }

private:
    TUpDown *upDown() const { return static_cast<TUpDown *>(widget()); }
};

QAccessibleInterface *upDownFactory(const QString &className, QObject *object) {
    // Qt also offers the names of base classes, so the full class name is compared; nullptr leaves
    // the object to other factories.
    if (className == QLatin1StringView(TUpDown::staticMetaObject.className())) {
        if (auto *upDown = qobject_cast<TUpDown *>(object))
            return new TUpDownAccessible(upDown);
    }
    return nullptr;
}

class DigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        return isRefusedYearKey(key->key(), key->modifiers(), key->text());
    }
};

} // namespace

bool isRefusedYearKey(int key, Qt::KeyboardModifiers modifiers, const QString &text) {
    // Tested before the shortcut rule, so Backspace is refused with Ctrl held as well.
    if (key == Qt::Key_Backspace)
        return true;
    // On X11 Tab, Delete, Return and Escape carry control characters as their text, and a
    // shortcut may carry its letter; neither types anything.
    const bool shortcut = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // all_of is true for an empty text, so without the isEmpty test the arrow keys would count as
    // typing and be refused.
    const bool typesCharacter = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                                               [](QChar c) { return c.isPrint(); });
    if (shortcut || !typesCharacter)
        return false;
    // Compared with 0 to 9 and not through isDigit(), so digits of other scripts are refused too.
    // "7" passes; "a", a space and a minus sign do not.
    return !(text.size() == 1 && text[0] >= u'0' && text[0] <= u'9');
}

void installDigitsOnlyFilter(QLineEdit *edit) {
    edit->installEventFilter(new DigitsOnly(edit));
}

TUpDown::TUpDown(QLineEdit *associate, QWidget *parent) : QWidget(parent), mAssociate(associate) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setPalette(QApplication::palette()); // not the bar's caption colours
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&upDownFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    associate->installEventFilter(this);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
    // The arrow keys of the field step the spinner, as its arrows do.
    if (watched == mAssociate && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys on the number pad carry KeypadModifier; without masking it they would not
        // step.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            modifiers == Qt::NoModifier) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::setPosition(int position) {
    mPosition = std::clamp(position, mMin, mMax);
    mAssociate->setText(QString::number(mPosition));
}

// min must not exceed max, which std::clamp requires. Only the position is clamped; the field
// keeps its text until the next setPosition or step.
void TUpDown::setRange(int min, int max) {
    mMin = min;
    mMax = max;
    mPosition = std::clamp(mPosition, mMin, mMax);
}

void TUpDown::stepBy(int steps) {
    bool ok = false;
    const int typed = mAssociate->text().trimmed().toInt(&ok);
    // A typed year wins over the stored position if it is in range: with 2024 stored and 2030
    // typed, a step up gives 2031. With "20" typed it gives 2025.
    if (ok && typed >= mMin && typed <= mMax)
        mPosition = typed;
    setPosition(mPosition + steps);
    // Raised at a limit too: with the default range, stepping up from 2999 leaves 2999 and still
    // reports a click.
    emit clicked();
}

void TUpDown::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    const int half = height() / 2;
    const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        // initFrom sets the whole widget's rectangle, so the half must be assigned after it.
        button.rect = halves[i];
        painter.drawPrimitive(QStyle::PE_PanelButtonCommand, button);
        const QPointF c = QRectF(halves[i]).center();
        const double dir = i == 0 ? -1 : 1; // up, then down
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? palette().color(QPalette::ButtonText)
                                     : palette().color(QPalette::Disabled, QPalette::ButtonText));
        // y grows downwards: for the upper half dir is -1, which puts the base at +1.75 and the
        // tip at -1.75, an arrow pointing up.
        painter.drawPolygon(QPolygonF{c + QPointF(-3.5, -1.75 * dir), c + QPointF(3.5, -1.75 * dir),
                                      c + QPointF(0, 1.75 * dir)});
    }
}

// QWidget passes a double click on to this handler by default, so each press of a fast series
// steps.
void TUpDown::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && isEnabled())
        stepBy(event->position().y() < height() / 2.0 ? 1 : -1);
}
