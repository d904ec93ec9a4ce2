#pragma once

// The 100-step colour ramp shared by the gradient panels and the grid's title row, and its
// spreading over a rectangle in 100 bands.

#include "widgets/TColor.h"

#include <QRect>

#include <array>

class QPainter;

constexpr int gradientSteps = 100;

using TGradientTable = std::array<TColor, gradientSteps>;

// a * b / c rounded to the nearest integer, halves away from zero. c must not be 0.
int mulDiv(int a, int b, int c);

// Entry 0 is from; the entries run towards to and stop one step short of it. Only the three low
// bytes of both values count, so a system colour is taken by its raw bytes, not resolved.
TGradientTable gradientTable(TColor from, TColor to);

// Band index (0 … 99) of a gradient over extent pixels: the half-open pixel range
// [first, end) it covers along the gradient. Most bands are empty when extent < 100.
struct TBand {
    int first = 0;
    int end = 0;
};
TBand gradientBand(int index, int extent);

// Fills area with the table from → to in 100 bands. Qt::Vertical stacks horizontal bands from
// the top down; Qt::Horizontal puts vertical bands from the left to the right.
void paintGradient(QPainter &painter, const QRect &area, TColor from, TColor to,
                   Qt::Orientation direction);
