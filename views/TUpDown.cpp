#include "views/TUpDown.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

class DigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace)
            return true;
        const QString text = key->text();
        if (text.isEmpty() || key->matches(QKeySequence::Copy) ||
            key->matches(QKeySequence::SelectAll))
            return false;
        return !(text.size() == 1 && text[0] >= u'0' && text[0] <= u'9');
    }
};

} // namespace

void installDigitsOnlyFilter(QLineEdit *edit) {
    edit->installEventFilter(new DigitsOnly(edit));
}

TUpDown::TUpDown(QLineEdit *associate, QWidget *parent) : QWidget(parent), mAssociate(associate) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setPalette(QApplication::palette()); // not the bar's caption colours
}

void TUpDown::setPosition(int position) {
    mPosition = std::clamp(position, mMin, mMax);
    mAssociate->setText(QString::number(mPosition));
}

void TUpDown::setRange(int min, int max) {
    mMin = min;
    mMax = max;
    mPosition = std::clamp(mPosition, mMin, mMax);
}

void TUpDown::stepBy(int steps) {
    bool ok = false;
    const int typed = mAssociate->text().trimmed().toInt(&ok);
    if (ok && typed >= mMin && typed <= mMax)
        mPosition = typed;
    setPosition(mPosition + steps);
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
        button.rect = halves[i];
        painter.drawPrimitive(QStyle::PE_PanelButtonCommand, button);
        const QPointF c = QRectF(halves[i]).center();
        const double dir = i == 0 ? -1 : 1; // up, then down
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? palette().color(QPalette::ButtonText)
                                     : palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawPolygon(QPolygonF{c + QPointF(-3.5, -1.75 * dir), c + QPointF(3.5, -1.75 * dir),
                                      c + QPointF(0, 1.75 * dir)});
    }
}

void TUpDown::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && isEnabled())
        stepBy(event->position().y() < height() / 2.0 ? 1 : -1);
}
