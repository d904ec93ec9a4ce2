/*
 * Turns millimetre positions inside a report band into device dots and draws texts, lines and
 * frames there with a QPainter. A caller sets the band first and, for a row printed in parts, the
 * slice after it; dots() then shifts each rectangle by the band's top and scales it. The text
 * methods all end in text(), which drops what starts outside the slice and cuts what is too wide.
 */
#include "reports/TReportCanvas.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A thin line that still shows on paper at any printer resolution.
constexpr double lineWidth = 0.2;
// Room for rounding in positions; far below anything visible.
constexpr double slack = 1e-6;

// The longest beginning of text that fits width, so that no hidden rest reaches the file.
QString fitted(const QString &text, const QFontMetricsF &metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    qsizetype length = text.size();
    // The width is measured anew for each shorter text, since kerning can make it differ from the
    // sum of its letters. When not even the first character fits, the result is empty.
    while (length > 0 && metrics.horizontalAdvance(text.left(length)) > width)
        --length;
    // The cut may fall inside a surrogate pair; its high half alone would not be a valid
    // character.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

// The horizontal resolution serves both axes: at 1200 dpi a millimetre is about 47.24 dots.
TReportCanvas::TReportCanvas(QPainter &painter, const QPaintDevice &device)
    : mPainter(painter), mDotsPerMm(device.logicalDpiX() / 25.4) {}

void TReportCanvas::setBand(double top, double width, double height) {
    mBandTop = top;
    mBandWidth = width;
    mBandHeight = height;
    setSlice(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
}

void TReportCanvas::setSlice(double from, double to) {
    mSliceFrom = from;
    mSliceTo = to;
}

QRectF TReportCanvas::dots(const QRectF &mm) const {
    return QRectF(mm.x() * mDotsPerMm, (mBandTop + mm.y()) * mDotsPerMm, mm.width() * mDotsPerMm,
                  mm.height() * mDotsPerMm);
}

QFont TReportCanvas::font(double pointSize, bool bold) {
    QFont font(u"Arial"_s);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Positions are taken in millimetres; hinting would shift glyphs by device pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The top is compared before dots() shifts it, in the same row millimetres as the slice. With
// slices 0 to 12 and 12 to 24, a text at 12 is printed by the second alone; slack keeps rounding
// from changing that.
void TReportCanvas::text(const QRectF &mm, Qt::Alignment alignment, const QString &text,
                         const QFont &font) {
    // A text at a part's lower edge belongs to the part below it.
    if (mm.top() < mSliceFrom - slack || mm.top() >= mSliceTo - slack)
        return;
    const QRectF box = dots(mm);
    mPainter.setFont(font);
    mPainter.setPen(Qt::black);
    mPainter.drawText(box, int(alignment | Qt::AlignTop | Qt::TextSingleLine),
                      fitted(text, QFontMetricsF(font, mPainter.device()), box.width()));
}

void TReportCanvas::leftText(double x, double y, double width, const QString &value,
                             const QFont &font) {
    const double height = QFontMetricsF(font, mPainter.device()).height() / mDotsPerMm;
    text(QRectF(x, y, width, height), Qt::AlignLeft, value, font);
}

void TReportCanvas::rightText(double right, double y, double width, const QString &value,
                              const QFont &font) {
    const double height = QFontMetricsF(font, mPainter.device()).height() / mDotsPerMm;
    text(QRectF(right - width, y, width, height), Qt::AlignRight, value, font);
}

void TReportCanvas::centredText(double left, double right, double y, const QString &value,
                                const QFont &font) {
    const double height = QFontMetricsF(font, mPainter.device()).height() / mDotsPerMm;
    text(QRectF(left, y, right - left, height), Qt::AlignHCenter, value, font);
}

void TReportCanvas::cellRow(double left, double y, std::span<const double> rights,
                            std::span<const QString> cells, double inset, double gap,
                            const QFont &font) {
    const size_t count = std::min(rights.size(), cells.size());
    if (count == 0)
        return;
    leftText(left, y, rights[0] - left - gap, cells[0], font);
    for (size_t i = 1; i < count; ++i) {
        // rights holds the column lines. With lines at 50 and 80, inset 2 and gap 0.4, the second
        // cell ends at 78 and may be 27.6 wide, so it starts no further left than 50.4.
        const double right = rights[i] - inset;
        rightText(right, y, right - rights[i - 1] - gap, cells[i], font);
    }
}

void TReportCanvas::verticalLine(double x, double height) {
    mPainter.setPen(QPen(Qt::black, lineWidth * mDotsPerMm));
    const QRectF line = dots(QRectF(x, 0, 0, height));
    mPainter.drawLine(line.topLeft(), line.bottomLeft());
}

void TReportCanvas::frame(const QColor &fill) {
    mPainter.fillRect(dots(QRectF(0, 0, mBandWidth, mBandHeight)), fill);
    outline();
}

void TReportCanvas::outline() {
    mPainter.setPen(QPen(Qt::black, lineWidth * mDotsPerMm));
    // TQuickRep::paintPage outlines a part after drawing its content; a brush left set would fill
    // over it.
    mPainter.setBrush(Qt::NoBrush);
    mPainter.drawRect(dots(QRectF(0, 0, mBandWidth, mBandHeight)));
}
