/*
 * Gives a label the look of a link and turns left clicks into a signal.
 */
#include "app/TLinkLabel.h"

#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    setPalette(colours);
    adjustSize();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event) {
    // Letting go outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
