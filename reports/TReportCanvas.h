#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <limits>
#include <span>

class QColor;
class QPainter;
class QPaintDevice;

// Draws report elements in millimetres relative to the top left corner of the band being
// printed; the painter's origin is the top left corner of the printable area.
class TReportCanvas {
public:
    TReportCanvas(QPainter &painter, const QPaintDevice &device);

    // Also ends any slice.
    void setBand(double top, double width, double height);
    double bandHeight() const { return mBandHeight; }
    // Of a band printed in parts, the part from..to (band millimetres) is being printed: texts
    // whose top lies outside it are left out, so each text is printed in one part only.
    void setSlice(double from, double to);

    // One line of text whose top is at y; x is the left edge, the right edge or the box,
    // by alignment. What does not fit the box is left out.
    void leftText(double x, double y, double width, const QString &text, const QFont &font);
    void rightText(double right, double y, double width, const QString &text, const QFont &font);
    void centredText(double left, double right, double y, const QString &text, const QFont &font);
    // A table row whose top is at y: the first cell left-aligned from left up to rights[0], each
    // further cell i right-aligned at rights[i] - inset; gap keeps every text off the column
    // line to its left. Cells beyond the columns are left out.
    void cellRow(double left, double y, std::span<const double> rights,
                 std::span<const QString> cells, double inset, double gap, const QFont &font);

    void verticalLine(double x, double height);
    void frame(const QColor &fill); // the whole band, lines on all four sides
    void outline();                 // the lines of frame() alone

    QPainter &painter() { return mPainter; }
    QRectF dots(const QRectF &mm) const; // band-relative millimetres to painter coordinates

    static QFont font(double pointSize, bool bold = false); // the report family, "Arial"

private:
    void text(const QRectF &mm, Qt::Alignment alignment, const QString &text, const QFont &font);

    QPainter &mPainter;
    double mDotsPerMm;
    double mBandTop = 0;
    double mBandWidth = 0;
    double mBandHeight = 0;
    double mSliceFrom = -std::numeric_limits<double>::infinity();
    double mSliceTo = std::numeric_limits<double>::infinity();
};
