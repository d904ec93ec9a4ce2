/*
 * Turns two colours into a table of 100 steps and spreads it over a rectangle. paintGradient
 * builds the table once, then asks gradientBand for the pixels of one entry after another and
 * fills them as a solid strip. The band limits come from mulDiv, so neighbouring bands round their
 * common border alike.
 */
#include "widgets/Gradient.h"

#include <QPainter>

#include <cstdlib>

// The product is formed in 64 bits, so it cannot overflow. Rounding works on magnitudes and the
// sign is put back afterwards: 1 * 50 / 100 gives (100 + 100) / 200 = 1.
int mulDiv(int a, int b, int c) {
    const qint64 product = qint64(a) * b;
    const qint64 magnitude = (2 * std::llabs(product) + std::llabs(c)) / (2 * std::llabs(c));
    return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

TGradientTable gradientTable(TColor from, TColor to) {
    // The step is a double, but the product and sum are formed in long double before the
    // truncation: with plain doubles, values such as 0 + 50 * 0.06 land on 3 instead of 2.
    const double redStep = (redOf(to) - redOf(from)) / double(gradientSteps);
    const double greenStep = (greenOf(to) - greenOf(from)) / double(gradientSteps);
    const double blueStep = (blueOf(to) - blueOf(from)) / double(gradientSteps);
    const auto channel = [](int start, double step, int i) {
        return int(static_cast<long double>(start) +
                   static_cast<long double>(i) * static_cast<long double>(step));
    };

    TGradientTable table{};
    for (int i = 0; i < gradientSteps; ++i) {
        table[std::size_t(i)] =
            colorFromRgb(channel(redOf(from), redStep, i), channel(greenOf(from), greenStep, i),
                         channel(blueOf(from), blueStep, i));
    }
    return table;
}

// A band ends where the next one begins, so there is no gap or overlap: at extent 17, band 2 is
// [0, 1) and band 3 is [1, 1), thus empty.
TBand gradientBand(int index, int extent) {
    return {mulDiv(index, extent, gradientSteps), mulDiv(index + 1, extent, gradientSteps)};
}

void paintGradient(QPainter &painter, const QRect &area, TColor from, TColor to,
                   Qt::Orientation direction) {
    const TGradientTable table = gradientTable(from, to);
    const bool vertical = direction == Qt::Vertical;
    const int extent = vertical ? area.height() : area.width();
    for (int i = 0; i < gradientSteps; ++i) {
        const TBand band = gradientBand(i, extent);
        if (band.end <= band.first) {
            continue;
        }
        const TColor entry = table[std::size_t(i)];
        const QColor color(redOf(entry), greenOf(entry), blueOf(entry));
        if (vertical) {
            painter.fillRect(area.left(), area.top() + band.first, area.width(),
                             band.end - band.first, color);
        } else {
            painter.fillRect(area.left() + band.first, area.top(), band.end - band.first,
                             area.height(), color);
        }
    }
}
