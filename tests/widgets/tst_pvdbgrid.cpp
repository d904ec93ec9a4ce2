/*
 * Checks the grid from its layout arithmetic up to painted pixels and user input. The free
 * functions for wrapping, text placement, the check box and the wheel are tested on plain numbers;
 * the other tests build a fresh grid over a temporary database, drive it by mouse, keys or data
 * set, and read the outcome from the data set, the database or a picture. Cells are worked out in
 * grid coordinates and turned into viewport coordinates for the events. Tests that depend on focus
 * or scrolling show the window first.
 */
#include "widgets/PVDBGrid.h"

#include "CategoryGrid.h"

#include "store/EDatabaseError.h"
#include "store/TDM.h"
#include "tests/TempDatabase.h"
#include "widgets/Gradient.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Pixels come back as QColor, so a TColor is taken apart by channel to be compared with them.
QColor rgb(TColor color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

// Adds waiting, lookup and coordinates to the category grid. Columns are addressed by their
// position on screen, which differs from the model's column once the user has dragged one.
struct Grid : CategoryGrid {
    using CategoryGrid::CategoryGrid;

    void show() {
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

    // Activation is up to the window system and may come late, so both the active window and the
    // focus are waited for. Tests with keys or focus marks start here.
    void focus() {
        show();
        grid.activateWindow();
        grid.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QTRY_VERIFY(grid.hasFocus());
    }

    // Asks the database, not the data set, so a change that is still being edited does not count
    // as stored.
    QVariant stored(int id) {
        return db.value(u"SELECT Visible FROM Kategorien WHERE ID = %1"_s.arg(id));
    }

    // A cell in grid coordinates.
    QRect cell(int row, int pos) {
        const int logical = grid.horizontalHeader()->logicalIndex(pos);
        const QRect rect = grid.visualRect(grid.model()->index(row, logical));
        // visualRect answers in viewport coordinates, and the viewport lies below the title row,
        // hence the shift.
        return rect.translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
    }

    // The title cell of a column in grid coordinates.
    QRect titleCell(int pos) {
        QHeaderView *header = grid.horizontalHeader();
        const int x = header->sectionViewportPosition(header->logicalIndex(pos));
        // The width leaves out the grid line, so right() + 1 is the pixel of the line beside the
        // title, and bottom() + 1 that of the line below.
        return QRect(header->viewport()->mapTo(&grid, QPoint(x, 0)),
                     QSize(grid.columnWidth(pos), grid.TitleHeight()));
    }

    // The way back from cell and titleCell, needed because mouse events are sent to the viewport.
    QPoint viewportPos(QPoint gridPos) { return grid.viewport()->mapFrom(&grid, gridPos); }
};

// What the window system shows, not a fresh paint: catches rows that were only moved.
QImage shown(QWidget &widget) {
    // Lets pending scrolling and painting happen before the screen is read.
    QCoreApplication::processEvents();
    return widget.screen()->grabWindow(widget.winId()).toImage();
}

// Title gradients end no darker than 192 in the standard colours, well above this limit, so dark
// text counts as ink and the background does not.
bool isInk(QColor color) {
    return color.lightness() < 100;
}

// Rows of area that hold any ink.
QList<int> inkRows(const QImage &image, const QRect &area) {
    QList<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixelColor(x, y))) {
                rows << y;
                // One dark pixel settles the row. Leaving the loop keeps rows unique and
                // ascending, so last() is the lowest inked row.
                break;
            }
    return rows;
}

// The same with the loops exchanged: x runs outside, so first() is the leftmost inked column.
QList<int> inkColumns(const QImage &image, const QRect &area) {
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (isInk(image.pixelColor(x, y))) {
                columns << x;
                break;
            }
    return columns;
}

// Sends a vertical turn straight to the viewport; a positive delta is away from the user. The
// pixel delta stays empty, so the grid has just the angle to go by.
void wheel(QWidget *viewport, int delta) {
    const QPointF pos(10, 10);
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

enum class Action { Click, Space };

} // namespace

// The macro has to stand outside the unnamed namespace; it makes the enum usable as a test data
// column.
Q_DECLARE_METATYPE(Action)

class TestPVDBGrid : public QObject {
    Q_OBJECT

private slots:
    // The wheel setting belongs to the whole application, so it is put back after each test and
    // data row, or one row's value would leak into the next.
    void cleanup() { QApplication::setWheelScrollLines(3); }

    void wrapTitle_data();
    void wrapTitle();
    void textPlacement_data();
    void textPlacement();
    void checkBoxGeometry_data();
    void checkBoxGeometry();

    void titleGradient_data();
    void titleGradient();
    void titleFrameLiesOnGridLines();
    void titleLinesAlignedAndClipped_data();
    void titleLinesAlignedAndClipped();

    void rowColorsFollowScreenRows();
    void currentRowMarks_data();
    void currentRowMarks();

    void gridAndDataSetFollowEachOther();
    void columnsKeepLayoutWhenDataSetReopens();

    void checkBoxToggles_data();
    void checkBoxToggles();
    void failedToggleLeavesGridUsable();

    void wheelStep_data();
    void wheelStep();
    void wheelMovesRecord_data();
    void wheelMovesRecord();

    void ctrlDeleteAsks_data();
    void ctrlDeleteAsks();

    void mouseSignalsComeFirst();
};

void TestPVDBGrid::wrapTitle_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QStringList>("lines");

    // Every character measures 10 pixels.
    QTest::newRow("fits") << u"Datum"_s << 96 << QStringList{u"Datum"_s};
    // An empty caption still gives one line, not an empty list.
    QTest::newRow("empty") << QString() << 50 << QStringList{QString()};
    // Nine characters measure 90, and a line may be exactly as wide as allowed. One pixel less, in
    // the next row, breaks it at the blank.
    QTest::newRow("two words fit exactly") << u"Aaaa Bbbb"_s << 90 << QStringList{u"Aaaa Bbbb"_s};
    QTest::newRow("one pixel short") << u"Aaaa Bbbb"_s << 89 << QStringList{u"Aaaa"_s, u"Bbbb"_s};
    QTest::newRow("three words, no two fit")
        << u"Aaaa Bbbb Cccc"_s << 60 << QStringList{u"Aaaa"_s, u"Bbbb"_s, u"Cccc"_s};
    // A line closed by a break loses the tab as well as the blank at its end.
    QTest::newRow("closed lines lose control characters too")
        << u"Aaaa\t Bbbb"_s << 55 << QStringList{u"Aaaa"_s, u"Bbbb"_s};
    // The last line is not closed by a break and keeps its trailing blank.
    QTest::newRow("last line keeps its space")
        << u"Aaaa Bbbb "_s << 60 << QStringList{u"Aaaa"_s, u"Bbbb "_s};
    // The colon is a break character, so the line is closed after it though nothing follows, and
    // the empty rest becomes a line of its own. A long word without a break character, as in the
    // next row, gives no such rest.
    QTest::newRow("overflowing word then empty last piece")
        << u"Aufschlag:"_s << 50 << QStringList{u"Aufschlag:"_s, QString()};
    QTest::newRow("long word is not split")
        << u"Bereitschaftsdienst"_s << 50 << QStringList{u"Bereitschaftsdienst"_s};
    // "Zeit/" measures exactly 50 and fits, while "Ist-Zeit/" would measure 90, so the break falls
    // after the hyphen.
    QTest::newRow("break characters stay at the line end")
        << u"Ist-Zeit/Soll"_s << 50 << QStringList{u"Ist-"_s, u"Zeit/"_s, u"Soll"_s};
    // With a width of 0 nothing fits, so the text breaks at each place where it may. The blank
    // after r is a break too but is dropped from the closed line.
    QTest::newRow("every break character")
        << u"a,b.c<d>e:f;g-h*i/j+k\"l'm$n#o(p)q=r s"_s << 0
        << QStringList{u"a,"_s, u"b."_s, u"c<"_s, u"d>"_s,  u"e:"_s, u"f;"_s, u"g-"_s,
                       u"h*"_s, u"i/"_s, u"j+"_s, u"k\""_s, u"l'"_s, u"m$"_s, u"n#"_s,
                       u"o("_s, u"p)"_s, u"q="_s, u"r"_s,   u"s"_s};
    QTest::newRow("other punctuation does not break")
        << u"a_b!c&d%e?f"_s << 0 << QStringList{u"a_b!c&d%e?f"_s};
}

void TestPVDBGrid::wrapTitle() {
    QFETCH(QString, caption);
    QFETCH(int, maxWidth);
    QFETCH(QStringList, lines);
    // The width function is passed in, which keeps the expected lines independent of installed
    // fonts.
    const auto measure = [](const QString &text) {
        return int(text.size()) * 10;
    };
    // The leading colons are needed: inside the class the plain name means the test method, which
    // hides the free function.
    QCOMPARE(::wrapTitle(caption, maxWidth, measure), lines);
}

void TestPVDBGrid::textPlacement_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("x");

    const QRect cell(10, 20, 100, 17);
    // Left-aligned text starts 2 pixels inside the cell: 10 + 2 = 12.
    QTest::newRow("left") << int(Qt::AlignLeft) << cell << 30 << 12;
    QTest::newRow("left, vertically centred")
        << int(Qt::AlignLeft | Qt::AlignVCenter) << cell << 30 << 12;
    // The cell's last pixel is 10 + 100 - 1 = 109; minus the text width of 30 and the margin of 2
    // this gives 77.
    QTest::newRow("right") << int(Qt::AlignRight) << cell << 30 << 77;
    QTest::newRow("right, as fields report it")
        << int(Qt::AlignRight | Qt::AlignVCenter) << cell << 30 << 77;
    QTest::newRow("centred") << int(Qt::AlignHCenter) << cell << 30 << 45;
    // Half the cell is 25 / 2 = 12 and half the text 11 / 2 = 5, so the text starts at 7.
    QTest::newRow("centred, both halves truncated")
        << int(Qt::AlignHCenter) << QRect(0, 0, 25, 17) << 11 << 7;
    // Text wider than the cell starts left of it, 10 - 15 = -5, instead of being moved to the
    // edge. Keeping it out of the neighbour is left to clipping.
    QTest::newRow("centred, wider than the cell")
        << int(Qt::AlignHCenter) << QRect(0, 0, 20, 17) << 31 << -5;
}

void TestPVDBGrid::textPlacement() {
    QFETCH(int, alignment);
    QFETCH(QRect, cell);
    QFETCH(int, textWidth);
    QFETCH(int, x);
    QCOMPARE(alignedTextX(Qt::Alignment(alignment), cell, textWidth), x);
}

void TestPVDBGrid::checkBoxGeometry_data() {
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("box");

    // The side of the box is the shorter side of the cell less 4, here 17 - 4 = 13. It is centred
    // with halves cut off: 100 + (40 - 13) / 2 = 113 and 40 + (17 - 13) / 2 = 42.
    QTest::newRow("wide cell") << QRect(100, 40, 40, 17) << QRect(113, 42, 13, 13);
    QTest::newRow("tall cell") << QRect(0, 0, 17, 40) << QRect(2, 13, 13, 13);
    // A width of 4 leaves 4 - 4 = 0 for the box, and the answer is a null rectangle.
    QTest::newRow("too small") << QRect(0, 0, 4, 17) << QRect();
}

void TestPVDBGrid::checkBoxGeometry() {
    QFETCH(QRect, cell);
    QFETCH(QRect, box);
    QCOMPARE(checkBoxRect(cell), box);
}

// The first and last pixel colours are written out as numbers, while from and to name the ends of
// the gradient for the check of the rows between. The two differ because a title row never shows
// the very ends of the table.
void TestPVDBGrid::titleGradient_data() {
    QTest::addColumn<int>("activeColumn");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<TColor>("from");
    QTest::addColumn<TColor>("to");

    const TColor white = colorFromRgb(254, 254, 254);
    const TColor silver = colorFromRgb(191, 191, 191);
    const TColor orange = colorFromRgb(255, 128, 0);
    const QColor standardTop(252, 252, 252);
    const QColor standardBottom(192, 192, 192);
    QTest::newRow("no active column, first")
        << -1 << true << 0 << standardTop << standardBottom << white << silver;
    QTest::newRow("no active column, last")
        << -1 << true << 2 << standardTop << standardBottom << white << silver;
    QTest::newRow("active column")
        << 1 << true << 1 << QColor(254, 251, 248) << QColor(254, 131, 7) << white << orange;
    QTest::newRow("beside the active column")
        << 1 << true << 2 << standardTop << standardBottom << white << silver;
    // A disabled grid paints black titles even in the active column, so both ends are 0.
    QTest::newRow("disabled beats active")
        << 1 << false << 1 << QColor(0, 0, 0) << QColor(0, 0, 0) << TColor(0) << TColor(0);
}

void TestPVDBGrid::titleGradient() {
    QFETCH(int, activeColumn);
    QFETCH(bool, enabled);
    QFETCH(int, pos);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    QFETCH(TColor, from);
    QFETCH(TColor, to);

    Grid f;
    f.grid.setActiveColumn(activeColumn);
    f.grid.setEnabled(enabled);
    const QImage image = f.grid.grab().toImage();
    const QRect title = f.titleCell(pos);
    // The row arithmetic below is fixed to a title of 17 pixels.
    QCOMPARE(title.height(), 17);
    const int x = title.right() - 1; // right of the left-aligned or centred captions

    QCOMPARE(image.pixelColor(x, title.top()), top);
    QCOMPARE(image.pixelColor(x, title.bottom()), bottom);
    // Every row shows the one band whose range holds it.
    const TGradientTable table = gradientTable(from, to);
    for (int row = 0; row < 17; ++row) {
        int entry = 0;
        // A hundred steps share 17 rows, and step n ends at (n + 1) * 17 / 100, rounded. Row 0
        // shows entry 2, as 3 * 17 / 100 = 0.51 is the first end to round up to 1. Row 16 shows
        // entry 97, as 98 * 17 / 100 = 16.66 rounds to 17. So the top pixel is 252 and not the
        // pure 254.
        while (std::lround((entry + 1) * 17 / 100.0) <= row)
            ++entry;
        QCOMPARE(image.pixelColor(x, title.top() + row), rgb(table[std::size_t(entry)]));
    }
}

// The frame must lie on the lines around the title and take nothing from the cell. The middle
// column is used because it has a neighbour on both sides.
void TestPVDBGrid::titleFrameLiesOnGridLines() {
    Grid f;
    const QRect title = f.titleCell(1);
    const QImage plain = f.grid.grab().toImage();
    const QColor gridLine = plain.pixelColor(title.right() + 1, title.center().y());
    const QColor red(255, 0, 0);
    // Makes sure that red found later comes from the frame and not from the usual line colour.
    QVERIFY(gridLine != red);

    f.grid.setColorStdBorder(colorFromRgb(255, 0, 0));
    f.grid.setShowBorderColor(true);
    const QImage framed = f.grid.grab().toImage();
    QCOMPARE(framed.pixelColor(title.left() - 1, title.center().y()), red);
    QCOMPARE(framed.pixelColor(title.right() + 1, title.center().y()), red);
    QCOMPARE(framed.pixelColor(title.center().x(), title.bottom() + 1), red);
    // The cell itself keeps its gradient.
    QCOMPARE(framed.pixelColor(title.right(), title.top()), QColor(252, 252, 252));
}

void TestPVDBGrid::titleLinesAlignedAndClipped_data() {
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("right") << int(Qt::AlignRight);
    QTest::newRow("centred") << int(Qt::AlignHCenter);
}

void TestPVDBGrid::titleLinesAlignedAndClipped() {
    QFETCH(int, alignment);
    Grid f;
    QFont font(u"Arial"_s);
    font.setPixelSize(11);
    // Without smoothing a glyph has no grey edge pixels, so the ink limit finds its exact borders.
    font.setStyleStrategy(QFont::NoAntialias);
    f.grid.setTitleFont(font);
    const QFontMetrics metrics(font);

    // Three words of different widths, each fitting the column, no two side by side.
    const QStringList words{u"Il"_s, u"MMMM"_s, u"Www"_s};
    int widest = 0;
    for (const QString &word : words)
        widest = std::max(widest, metrics.horizontalAdvance(word));
    f.grid.setColumnTitle(0, words.join(u' '));
    f.grid.setColumnTitleAlignment(0, Qt::Alignment(alignment));
    // The margin of 4 lets the widest word fit but leaves no room for a blank and a second word,
    // so the caption wraps into three lines.
    f.grid.setColumnWidth(0, widest + 4);

    // At the program's height only the first line shows, within its own cell.
    QImage image = f.grid.grab().toImage();
    QRect title = f.titleCell(0);
    QVERIFY(!inkRows(image, title).isEmpty());
    // The second line would begin at this height, so ink at or below it would mean that a further
    // line shows through.
    QVERIFY(inkRows(image, title).last() < titleLineY(title, 1, metrics.height()));
    // A word wider than its column does not spill into the next title.
    f.grid.setColumnTitle(1, u"Bereitschaftsdienstzeiten"_s);
    // A blank, not an empty text: an empty title falls back to the field name, whose ink would
    // hide what this check looks for.
    f.grid.setColumnTitle(2, u" "_s);
    image = f.grid.grab().toImage();
    QVERIFY(!inkRows(image, f.titleCell(1)).isEmpty());
    QCOMPARE(inkRows(image, f.titleCell(2)), QList<int>());

    // Three lines, one below the other, each placed by its own width: left-aligned ink
    // (bearings and all) moves by exactly the offset the alignment gives that line.
    f.grid.setTitleHeight(60);
    // Finds for each of the three lines the leftmost inked column under the given alignment. A
    // line without ink gives -1, which the range check below rejects.
    const auto firstInk = [&f, &metrics, &words](Qt::Alignment align) {
        f.grid.setColumnTitleAlignment(0, align);
        const QImage shot = f.grid.grab().toImage();
        const QRect cell = f.titleCell(0);
        QList<int> first;
        for (int k = 0; k < words.size(); ++k) {
            // A band as high as one text line, so the ink of the neighbouring lines stays out.
            const QRect band(cell.left(), titleLineY(cell, k, metrics.height()), cell.width(),
                             metrics.height());
            const QList<int> columns = inkColumns(shot, band);
            first << (columns.isEmpty() ? -1 : columns.first());
        }
        return first;
    };
    const QList<int> left = firstInk(Qt::AlignLeft);
    const QList<int> aligned = firstInk(Qt::Alignment(alignment));
    title = f.titleCell(0);
    QCOMPARE(title.height(), 60);
    for (int k = 0; k < words.size(); ++k) {
        const int width = metrics.horizontalAdvance(words.at(k));
        // Two pixels are the margin of the cell; up to two more are allowed for the empty space a
        // glyph brings on its left.
        QVERIFY2(left.at(k) >= title.left() + 2 && left.at(k) <= title.left() + 4,
                 qPrintable(words.at(k)));
        // The space before the glyph is the same in both pictures, so it cancels out and the shift
        // must match the computed offset exactly. For the left-aligned row both sides are 0.
        QCOMPARE(aligned.at(k) - left.at(k),
                 alignedTextX(Qt::Alignment(alignment), title, width) - (title.left() + 2));
    }
}

// The stripes belong to places on the screen, not to records: after scrolling, the top row has the
// first colour again whichever record it shows. That is why the real screen is read here; a fresh
// paint would hide rows that were moved along with their old colour.
void TestPVDBGrid::rowColorsFollowScreenRows() {
    Grid f(12);
    f.grid.resize(260, 100); // a few rows, the rest below
    f.show();
    const QColor color1(254, 254, 254);
    const QColor color2(221, 221, 221);
    // In the right end of the last column, away from text and from the current row's marks.
    const auto sample = [&f](const QImage &image, int row) {
        const QRect cell = f.cell(row, 2);
        return image.pixelColor(cell.right() - 1, cell.center().y());
    };

    QImage image = shown(f.grid);
    QCOMPARE(f.grid.rowAt(0), 0);
    QCOMPARE(sample(image, 0), color1);
    QCOMPARE(sample(image, 1), color2);
    QCOMPARE(sample(image, 2), color1);
    QCOMPARE(sample(image, 3), color2);

    // Move just past the last whole row: the shown records move up by one.
    const int lastWhole = f.grid.rowAt(f.grid.viewport()->height() - 1) - 1;
    // Record numbers start at 1 and rows at 0, so lastWhole + 2 is the record in row lastWhole +
    // 1, the first one not wholly visible.
    f.dm.Kategorien.setRecNo(lastWhole + 2);
    image = shown(f.grid);
    QCOMPARE(f.grid.rowAt(0), 1);
    QCOMPARE(sample(image, 1), color1);
    QCOMPARE(sample(image, 2), color2);
    QCOMPARE(sample(image, 3), color1);
    // Scrolled by one, row r stands at screen place r - 1, so odd rows now have the first colour.
    QCOMPARE(sample(image, lastWhole + 1), (lastWhole + 1) % 2 == 1 ? color1 : color2);
}

void TestPVDBGrid::currentRowMarks_data() {
    QTest::addColumn<bool>("rowColors");
    QTest::addColumn<bool>("rowSelect");

    // Row selection is off only where row colours are on. The expectations below count on that: a
    // row with both off would need the base colour where color2 is expected beside the current
    // cell.
    QTest::newRow("main window grid") << true << true;
    QTest::newRow("category grid") << true << false;
    QTest::newRow("without row colours") << false << true;
}

void TestPVDBGrid::currentRowMarks() {
    QFETCH(bool, rowColors);
    QFETCH(bool, rowSelect);
    Grid f;
    f.grid.setRowColors(rowColors);
    f.grid.setOptions(rowSelect ? f.grid.Options() | dgRowSelect
                                : f.grid.Options() & ~TDBGridOptions(dgRowSelect));
    // The grid gets the focus before the record is moved and the picture is taken, since the marks
    // are checked for a focused grid.
    f.focus();
    f.dm.Kategorien.setRecNo(2);
    QCOMPARE(f.grid.currentIndex().row(), 1);
    const QImage image = f.grid.grab().toImage();

    const QColor black(0, 0, 0);
    const QColor highlight = f.grid.palette().color(QPalette::Highlight);
    const QColor color2(221, 221, 221);
    const QRect current = f.cell(1, 0);
    const QRect beside = f.cell(1, 2);
    const QRect above = f.cell(0, 2);

    // The current cell: lines on its top and bottom rows, reaching over the grid line.
    for (int x : {current.left(), current.center().x(), current.right() + 1}) {
        QCOMPARE(image.pixelColor(x, current.top()), black);
        QCOMPARE(image.pixelColor(x, current.bottom()), black);
    }
    // With row colours the current cell keeps its stripe, here the second one, and the black lines
    // alone mark it. Without them it is filled with the highlight colour.
    const QColor fill = rowColors ? color2 : highlight;
    QCOMPARE(image.pixelColor(current.right() - 1, current.top() + 1), fill);
    QCOMPARE(image.pixelColor(beside.right() - 1, beside.center().y()), rowSelect ? fill : color2);
    QCOMPARE(image.pixelColor(beside.right() - 1, beside.top()), rowSelect ? black : color2);
    // The colour of the upright grid line is taken from the row above, which has no marks, and
    // serves as the expected value where row selection is off.
    const QColor gridLine = image.pixelColor(beside.left() - 1, above.center().y());
    QCOMPARE(image.pixelColor(beside.left() - 1, beside.bottom()), rowSelect ? black : gridLine);
    // The row above ends in its own colour, so the upper mark lies inside the current row and does
    // not reach over.
    QCOMPARE(image.pixelColor(above.right() - 1, above.bottom()),
             rowColors ? rgb(PVDBGridColors::RowColor1) : f.grid.palette().color(QPalette::Base));
}

void TestPVDBGrid::gridAndDataSetFollowEachOther() {
    Grid f;
    f.show();
    QCOMPARE(f.grid.currentIndex().row(), 0);

    // The record number counts from 1 and the row from 0, so a click in row 3 makes record 4
    // current. From there the test moves the data set, then the grid, and each time reads the
    // other side.
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.viewportPos(f.cell(3, 0).center()));
    QCOMPARE(f.dm.Kategorien.RecNo(), 4);
    QCOMPARE(f.grid.currentIndex().row(), 3);

    f.dm.Kategorien.Prior();
    QCOMPARE(f.grid.currentIndex().row(), 2);

    QTest::keyClick(f.grid.viewport(), Qt::Key_Up);
    QCOMPARE(f.dm.Kategorien.RecNo(), 2);

    // A refresh reads the records again and must come back to the same one, with the grid on the
    // same row.
    f.dm.Kategorien.Refresh();
    QCOMPARE(f.grid.currentIndex().row(), f.dm.Kategorien.currentRow());
    QCOMPARE(f.grid.currentIndex().row(), 1);
}

void TestPVDBGrid::columnsKeepLayoutWhenDataSetReopens() {
    Grid f;
    f.show();
    QCOMPARE(f.grid.columnCount(), 3);
    QCOMPARE(f.grid.columnTitle(0), u"Bezeichnung"_s);
    QCOMPARE(f.grid.columnTitle(1), u"Aktiv"_s);
    QCOMPARE(f.grid.columnWidth(1), 40);

    // The user drags the first column to the end; its settings move along.
    f.grid.horizontalHeader()->moveSection(0, 2);
    QCOMPARE(f.grid.columnField(0), u"Visible"_s);
    QCOMPARE(f.grid.columnField(2), u"Bezeichnung"_s);
    QCOMPARE(f.grid.columnWidth(2), 100);
    f.grid.setColumnWidth(0, 55);
    // A section contains its grid line of one pixel, so a section of 71 is reported as a column of
    // 70.
    f.grid.horizontalHeader()->resizeSection(f.grid.horizontalHeader()->logicalIndex(1), 71);
    QCOMPARE(f.grid.columnWidth(1), 70);

    // Closing and opening gives the grid new content while order and widths, both dragged and set,
    // must survive.
    f.dm.Kategorien.Close();
    f.dm.Kategorien.Open();
    QCOMPARE(f.grid.columnField(0), u"Visible"_s);
    QCOMPARE(f.grid.columnField(1), u"Aufschlag"_s);
    QCOMPARE(f.grid.columnField(2), u"Bezeichnung"_s);
    QCOMPARE(f.grid.columnWidth(0), 55);
    QCOMPARE(f.grid.columnWidth(1), 70);
    QCOMPARE(f.grid.columnWidth(2), 100);
    QCOMPARE(f.grid.model()->rowCount(), 5);

    // A window restoring its layout sets field, title and width by position.
    f.grid.setColumnField(0, u"Aufschlag"_s);
    // An empty title means none of its own, so the field name is shown.
    f.grid.setColumnTitle(0, QString());
    QCOMPARE(f.grid.columnTitle(0), u"Aufschlag"_s);
    // Row 2 is the third category, whose surcharge is "3,00". The value shows that the column
    // really reads the new field and has not merely changed its title.
    const QModelIndex first = f.grid.model()->index(2, f.grid.horizontalHeader()->logicalIndex(0));
    QCOMPARE(first.data().toString(), u"3,00"_s);
}

void TestPVDBGrid::checkBoxToggles_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("id");

    // Visible alternates from true, so odd numbers start ticked and even ones not. Number 6 is the
    // record the test adds without a value.
    QTest::newRow("click, false") << false << Action::Click << 2;
    QTest::newRow("click, true") << false << Action::Click << 3;
    QTest::newRow("click, empty") << false << Action::Click << 6;
    QTest::newRow("space, false") << false << Action::Space << 2;
    QTest::newRow("space, empty") << false << Action::Space << 6;
    QTest::newRow("read-only click") << true << Action::Click << 2;
    QTest::newRow("read-only space") << true << Action::Space << 3;
}

void TestPVDBGrid::checkBoxToggles() {
    QFETCH(bool, readOnly);
    QFETCH(Action, action);
    QFETCH(int, id);

    Grid f;
    f.db.exec(u"INSERT INTO Kategorien (Bezeichnung) VALUES ('ohne')"_s);
    // The insert goes past the data set, which has to read again before the grid has a row for it.
    f.dm.Kategorien.Refresh();
    f.grid.setReadOnly(readOnly);
    f.focus();
    // An empty value reads as false, so the first toggle must store true.
    const bool before = f.stored(id).toBool();
    const int row = id - 1;

    const auto act = [&] {
        if (action == Action::Click) {
            QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {},
                              f.viewportPos(f.cell(row, 1).center()));
        } else {
            // A click picks record and cell by itself. The space key works on the current cell, so
            // both are set first, and the cell must be the one in the check box column.
            f.dm.Kategorien.setRecNo(id);
            f.grid.setCurrentIndex(f.grid.model()->index(row, 1));
            QTest::keyClick(f.grid.viewport(), Qt::Key_Space);
        }
    };

    // The click that makes the cell current toggles as well.
    act();
    QCOMPARE(f.dm.Kategorien.RecNo(), id);
    QCOMPARE(f.stored(id).toBool(), readOnly ? before : !before);
    // The toggle is written at once and the data set is not left in edit state.
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Browse);
    // Toggling twice gives the old value back, with the empty one ending as false. Read-only rows
    // must not have moved either time.
    act();
    QCOMPARE(f.stored(id).toBool(), before);
    // Other rows stay as they were.
    QCOMPARE(f.stored(1).toBool(), true);
}

// The trigger makes the database refuse the update. The error reaches the caller, the stored value
// stays, and the data set remains in edit state on the same record as the grid, so the user can
// still give up the change.
void TestPVDBGrid::failedToggleLeavesGridUsable() {
    Grid f;
    f.focus();
    f.db.exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON Kategorien "
              u"BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"_s);
    const QPoint box = f.viewportPos(f.cell(1, 1).center());

    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, box));
    QCOMPARE(f.stored(2).toBool(), false);
    QCOMPARE(f.grid.currentIndex().row(), f.dm.Kategorien.currentRow());
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Edit);

    // Escape gives up the change; then the grid works on as before.
    QTest::keyClick(f.grid.viewport(), Qt::Key_Escape);
    QCOMPARE(f.dm.Kategorien.state(), TDataSet::State::Browse);
    QCOMPARE(f.dm.Kategorien.FieldByName(u"Visible"_s)->AsBoolean(), false);
    // Dropped after Escape and before the last click, which must then store its change without
    // reopening anything.
    f.db.exec(u"DROP TRIGGER refuse"_s);
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(f.stored(2).toBool(), true);
}

void TestPVDBGrid::wheelStep_data() {
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("desktopMode");
    QTest::addColumn<int>("desktopLines");
    QTest::addColumn<int>("many");
    QTest::addColumn<int>("records");

    // Away from the user means towards the first record, hence the negative result. In desktop
    // mode the desktop's 3 lines count and the grid's own number is ignored; the rows with false
    // use the own number instead.
    QTest::newRow("away from the user") << 120 << true << 3 << 1 << -3;
    QTest::newRow("towards the user") << -120 << true << 3 << 1 << 3;
    QTest::newRow("desktop says 0") << 120 << true << 0 << 1 << 0;
    QTest::newRow("own count") << 120 << false << 3 << 1 << -1;
    QTest::newRow("own count 0") << -120 << false << 3 << 0 << 0;
    // The direction alone is taken from the delta: -1 moves by the full own count of 2.
    QTest::newRow("any size is one step") << -1 << false << 3 << 2 << 2;
    QTest::newRow("no delta") << 0 << true << 3 << 1 << 0;
}

void TestPVDBGrid::wheelStep() {
    QFETCH(int, delta);
    QFETCH(bool, desktopMode);
    QFETCH(int, desktopLines);
    QFETCH(int, many);
    QFETCH(int, records);
    QCOMPARE(wheelRecordMove(delta, desktopMode, desktopLines, many), records);
}

// Qt takes a wheel setting of 0 for "unset" and gives the theme's, so 0 lines is covered by
// wheelStep alone.
void TestPVDBGrid::wheelMovesRecord_data() {
    QTest::addColumn<bool>("desktopMode");
    QTest::addColumn<int>("desktopLines");
    QTest::addColumn<int>("many");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("recNo");

    QTest::newRow("away, 3 lines") << true << 3 << 1 << 6 << 120 << 3;
    // The move stops at the ends of the data: from record 2, three back would be -1 and becomes 1.
    // From 7, three on would be 10 and becomes 8, the last record.
    QTest::newRow("away, stops at the first") << true << 3 << 1 << 2 << 120 << 1;
    QTest::newRow("away, at the first") << true << 3 << 1 << 1 << 120 << 1;
    QTest::newRow("towards, 3 lines") << true << 3 << 1 << 2 << -120 << 5;
    QTest::newRow("towards, stops at the last") << true << 3 << 1 << 7 << -120 << 8;
    QTest::newRow("main window grid") << false << 3 << 0 << 4 << -120 << 4;
    QTest::newRow("own count, small step") << false << 3 << 2 << 4 << -15 << 6;
    // Three notches in one event still count as one step, so 4 - 2 = 2.
    QTest::newRow("own count, big step") << false << 3 << 2 << 4 << 360 << 2;
    QTest::newRow("no delta") << true << 3 << 1 << 4 << 0 << 4;
}

void TestPVDBGrid::wheelMovesRecord() {
    QFETCH(bool, desktopMode);
    QFETCH(int, desktopLines);
    QFETCH(int, many);
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, recNo);

    // Eight records, as the rows that stop at the last one expect.
    Grid f(8);
    QApplication::setWheelScrollLines(desktopLines);
    f.grid.setWheelLinesMode(desktopMode);
    f.grid.setWheelLinesMany(many);
    f.show();
    f.dm.Kategorien.setRecNo(start);

    wheel(f.grid.viewport(), delta);
    QCOMPARE(f.dm.Kategorien.RecNo(), recNo);
    // The grid must have followed the data set, one lower because rows count from 0.
    QCOMPARE(f.grid.currentIndex().row(), recNo - 1);
}

void TestPVDBGrid::ctrlDeleteAsks_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("OK") << false << true << int(QMessageBox::Ok) << true << true;
    QTest::newRow("Abbrechen") << false << true << int(QMessageBox::Cancel) << true << false;
    // No question comes up here, so the answer of 0 is not used. In the read-only row the key does
    // nothing, not even ask.
    QTest::newRow("without confirmation") << false << false << 0 << false << true;
    QTest::newRow("read-only") << true << true << int(QMessageBox::Ok) << false << false;
}

void TestPVDBGrid::ctrlDeleteAsks() {
    QFETCH(bool, readOnly);
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, deleted);

    Grid f;
    f.grid.setReadOnly(readOnly);
    f.grid.setOptions(confirm ? f.grid.Options() | dgConfirmDelete
                              : f.grid.Options() & ~TDBGridOptions(dgConfirmDelete));
    f.focus();
    f.dm.Kategorien.setRecNo(3);

    QString question;
    QStringList buttons;
    // The question blocks inside its own event loop, so the answer has to be queued before the key
    // is pressed. The timer then fires within that loop and clicks the button. Without a question
    // it finds no box and leaves both texts empty.
    QTimer::singleShot(0, &f.grid, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        question = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QTest::keyClick(f.grid.viewport(), Qt::Key_Delete, Qt::ControlModifier);
    // Lets the timer run now where no question came up, while the variables it refers to still
    // exist.
    QCoreApplication::processEvents();

    QCOMPARE(question, asked ? u"Datensatz löschen?"_s : QString());
    if (asked) {
        // The order of the buttons depends on the platform's style, so they are compared sorted.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{u"Abbrechen"_s, u"OK"_s}));
    }
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien WHERE ID = 3"_s).toInt(),
             deleted ? 0 : 1);
    // Database and data set are both checked, since the record has to be gone from the table and
    // from what the grid shows.
    QCOMPARE(f.dm.Kategorien.RecordCount(), deleted ? 4 : 5);
    QCOMPARE(f.grid.currentIndex().row(), f.dm.Kategorien.currentRow());
}

// Listeners hear of press and release before the grid acts on them. Each slot notes the state it
// finds, so a grid that moved or stored first would be noticed.
void TestPVDBGrid::mouseSignalsComeFirst() {
    Grid f;
    f.show();
    QList<int> recNoAtPress;
    QList<bool> storedAtRelease;
    QList<QPoint> positions;
    connect(&f.grid, &TPVDBGrid::mousePressed, &f.grid,
            [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) {
                recNoAtPress << f.dm.Kategorien.RecNo();
                positions << pos;
            });
    connect(&f.grid, &TPVDBGrid::mouseReleased, &f.grid,
            [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
                storedAtRelease << f.stored(4).toBool();
            });

    const QPoint box = f.cell(3, 1).center();
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.viewportPos(box));
    // The click is on record 4, but the press is reported while record 1 is still current.
    // Likewise the release comes before the toggle is stored, and the tick is there once the click
    // is over.
    QCOMPARE(recNoAtPress, QList<int>{1});
    QCOMPARE(storedAtRelease, QList<bool>{false});
    // The position is given in grid coordinates although the event went to the viewport.
    QCOMPARE(positions, QList<QPoint>{box});
    QCOMPARE(f.stored(4).toBool(), true);

    // The title row reports its presses too.
    QHeaderView *header = f.grid.horizontalHeader();
    const QPoint title = f.titleCell(0).center();
    // The title row is a widget of its own with its own viewport, so the point is converted for
    // that one. It must still be reported in grid coordinates, through the same two signals.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {},
                      header->viewport()->mapFrom(&f.grid, title));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {},
                        header->viewport()->mapFrom(&f.grid, title));
    QCOMPARE(positions.size(), 2);
    QCOMPARE(positions.last(), title);
    QCOMPARE(storedAtRelease.size(), 2);
}

QTEST_MAIN(TestPVDBGrid)
#include "tst_pvdbgrid.moc"
