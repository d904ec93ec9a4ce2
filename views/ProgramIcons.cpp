/*
 * Draws the program's icons in code at the size asked for. Each picture hands a lambda to drawn,
 * which prepares a transparent square and a scaled painter, so coordinates and pen widths in the
 * lambdas are grid units, not pixels. Later shapes cover earlier ones, which makes the drawing
 * order part of each picture. programIcon collects the logo in its various sizes.
 */
#include "views/ProgramIcons.h"

#include <QPainter>

#include <cmath>

namespace {

// Pictures are drawn on a 16 × 16 grid and scaled to the size asked for.
template<typename Draw> QPixmap drawn(int size, Draw draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 2 and a pen of 0.8 becomes 1.6 pixels wide. Dividing by 16.0 keeps
    // the fraction: size 24 gives 1.5, where whole numbers would give 1.
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    return pixmap;
}

// Pens and hands are fractions of the radius, so the clock looks alike at any scale. As y grows
// downwards, the negative offset points the long hand up. The hands come after the white face,
// which would hide them.
void clockFace(QPainter &p, QPointF centre, double radius, const QColor &rim) {
    p.setPen(QPen(rim, radius / 5));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::black, radius / 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -radius * 0.65));
    p.drawLine(centre, centre + QPointF(radius * 0.5, radius * 0.15));
}

} // namespace

QPixmap ProgramIcons::entries(int size) {
    return drawn(size, [](QPainter &p) {
        p.setPen(QPen(QColor(70, 70, 70), 0.8));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(1.5, 0.5, 10, 13));
        p.setPen(QPen(QColor(110, 140, 200), 0.8));
        for (double y : {3.5, 5.5, 7.5})
            p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
        // Drawn last to lie over the sheet's corner. With half the rim's pen it reaches 11 + 4.3 +
        // 0.43 = 15.73, just inside the grid.
        clockFace(p, {11, 11}, 4.3, QColor(255, 128, 0));
    });
}

QPixmap ProgramIcons::options(int size) {
    return drawn(size, [](QPainter &p) {
        p.translate(8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 100, 120));
        for (int i = 0; i < 8; ++i) {
            // Every tooth is drawn at the top, and the painter turns by 45 degrees after it; eight
            // turns make a full circle. The disc below then covers the inner ends of the teeth.
            p.drawRoundedRect(QRectF(-1.5, -7.5, 3, 4), 0.6, 0.6);
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 5.2, 5.2);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 2.2, 2.2);
    });
}

QPixmap ProgramIcons::help(int size) {
    return drawn(size, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 200));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        // A pixel size is scaled by the painter like the shapes, so the sign keeps its proportion
        // to the disc at every size.
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QPixmap ProgramIcons::quit(int size) {
    return drawn(size, [](QPainter &p) {
        p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From 120
        // degrees over 300 the arc ends at 60, leaving a gap at the top for the stroke.
        p.drawArc(QRectF(2, 2.5, 12, 12), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8, 1), QPointF(8, 8));
    });
}

QPixmap ProgramIcons::refresh(int size) {
    return drawn(size, [](QPainter &p) {
        const QColor green(20, 140, 60);
        p.setPen(QPen(green, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 250 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        // The point at 30 degrees on the arc's circle, about (12.76, 5.25), where the arc begins;
        // the arrowhead is placed around it.
        const QPointF tip(8 + 5.5 * std::cos(M_PI / 6), 8 - 5.5 * std::sin(M_PI / 6));
        p.drawPolygon(QPolygonF{tip + QPointF(-3.2, -2.2), tip + QPointF(1.8, -3.4),
                                tip + QPointF(0.8, 1.8)});
    });
}

QPixmap ProgramIcons::printer(int size) {
    return drawn(size, [](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1, 8, 5));
        // The body hides the lower edge of the sheet behind it, and the printed sheet is then
        // drawn over the body.
        p.setBrush(QColor(120, 130, 145));
        p.drawRoundedRect(QRectF(1, 5.5, 14, 6), 1.2, 1.2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 9.5, 8, 5.5));
        p.setPen(QPen(QColor(150, 150, 150), 0.6));
        p.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 11.5));
        p.drawLine(QPointF(5.5, 13), QPointF(10.5, 13));
    });
}

namespace {

// A sheet with table lines and a green arrow, pointing right (out of it) or left (into it).
QPixmap sheetWithArrow(int size, bool out) {
    return drawn(size, [out](QPainter &p) {
        p.setPen(QPen(QColor(70, 70, 70), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 1.5, 9, 13));
        p.setPen(QPen(QColor(110, 160, 110), 0.7));
        for (double y : {4.5, 7.5, 10.5})
            p.drawLine(QPointF(2, y), QPointF(8, y));
        p.drawLine(QPointF(5, 3), QPointF(5, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 140, 40));
        // The shaft is 4 wide and ends at the head's base. Pointing right it runs from 7.5 to 11.5
        // with the tip at 15.5; pointing left, from 10.5 to 14.5 with the tip at 6.5, over the
        // sheet.
        const double tip = out ? 15.5 : 6.5;
        const double base = out ? 11.5 : 10.5;
        p.drawRect(QRectF(out ? 7.5 : 10.5, 7, 4, 3));
        p.drawPolygon(QPolygonF({QPointF(base, 4.5), QPointF(tip, 8.5), QPointF(base, 12.5)}));
    });
}

} // namespace

QPixmap ProgramIcons::exportFile(int size) {
    return sheetWithArrow(size, true);
}

QPixmap ProgramIcons::importFile(int size) {
    return sheetWithArrow(size, false);
}

QPixmap ProgramIcons::logo(int size) {
    return drawn(size, [](QPainter &p) {
        clockFace(p, {8, 8}, 7, QColor(0, 0, 132));
        p.setPen(QPen(QColor(0, 0, 132), 0.6));
        for (int i = 0; i < 12; ++i) {
            // Steps of 30 degrees clockwise from the top, hence sine for x and minus cosine for y:
            // i = 3 gives a mark from (13.6, 8) to (14.3, 8), which just meets the inner edge of
            // the rim.
            const double a = i * M_PI / 6;
            p.drawLine(QPointF(8 + 5.6 * std::sin(a), 8 - 5.6 * std::cos(a)),
                       QPointF(8 + 6.3 * std::sin(a), 8 - 6.3 * std::cos(a)));
        }
    });
}

QIcon ProgramIcons::programIcon() {
    QIcon icon;
    // Each size is drawn anew instead of being scaled from one picture, so QIcon can choose the
    // one that fits.
    for (const int size : programIconSizes)
        icon.addPixmap(logo(size));
    return icon;
}
