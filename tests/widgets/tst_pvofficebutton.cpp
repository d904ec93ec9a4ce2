/*
 * Checks a panel button widget from its arithmetic up to its mouse handling, with most expected
 * values written out as numbers. The first tests call plain functions for rounding, gradient
 * tables, bands and caption placement. Later ones build a Host, which puts a panel on a parent of
 * known colour, and read single pixels or whole pixel sets from a grabbed image. Painting tests
 * send synthetic enter events and need no visible window, while tests of repaints, real pointer
 * moves, clicks and focus show the host first. A function ending in _data lists the rows that its
 * partner fetches one at a time.
 */
#include "widgets/Gradient.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeScheme.h"
#include "widgets/TColor.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

using Setter = std::function<void(TPVOfficeButton &)>;
// QTest::addColumn and QFETCH carry row values through Qt's metatype system, so the non-Qt types
// used as columns are declared to it here, the setter callbacks included.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(TAlignment)
Q_DECLARE_METATYPE(TDirection)
Q_DECLARE_METATYPE(PVOfficeScheme)

namespace {

// The colour of the control the panels sit on in these tests.
const QColor surround(10, 20, 30);

// Reads just the three colour channels, so anything in the top byte of a TColor is lost here. That
// is why gradientTableEntries checks the top byte separately.
QColor rgb(TColor color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

// A parent in the surround colour with one panel on it; shown only where a test needs events.
struct Host {
    // The panel is created as a child of the coloured widget, so pixels it leaves unpainted come
    // out as the surround colour in a grab. The effects tests depend on this to tell "painted
    // nothing" from "painted black", black being the panel's default start colour.
    Host() {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, surround);
        widget.setPalette(palette);
        widget.resize(400, 200);
        panel = new TPVOfficeButton(&widget);
    }

    // Waits for the window to be exposed, because a repaint or a pointer move reaches a widget
    // reliably only once its window is on screen.
    void show() {
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }

    QWidget widget;
    // Owned by widget through the Qt parent link and destroyed with it, so it must not be deleted
    // separately.
    TPVOfficeButton *panel = nullptr;
};

// Sends the event straight to the panel and returns after it has been handled, so a caller can
// check the hover state or grab the panel on the next line. Neither a shown window nor the real
// cursor is involved.
void enter(TPVOfficeButton &panel) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&panel, &event);
}

void leave(TPVOfficeButton &panel) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &event);
}

// grab() paints the panel and its children even while they are hidden. The image is measured in
// device pixels, so the coordinates used by the tests match widget coordinates at a device pixel
// ratio of 1.
QImage render(TPVOfficeButton &panel) {
    return panel.grab().toImage();
}

// Building the QColor from a QRgb drops the alpha value and yields an opaque colour, which makes
// it comparable with the three-channel colours in the expectations.
QColor pixel(const QImage &image, QPoint at) {
    return QColor(image.pixel(at));
}

using PointSet = std::set<std::pair<int, int>>;

// Collects the coordinates whose colour matches exactly; a blended edge pixel would be left out.
// The result is an ordered set, so two shapes can be compared with a plain equality test.
PointSet pixelsOf(const QImage &image, const QColor &color) {
    PointSet points;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) == color) {
                points.insert({x, y});
            }
        }
    }
    return points;
}

// Moves a shape and drops the points that land outside the clip size, just as a widget cuts off a
// caption that sticks out. With dx = -5, a point at x = 3 would land at -2 and disappears, while x
// = 7 becomes 2.
PointSet shifted(const PointSet &points, int dx, int dy, QSize clip) {
    PointSet result;
    for (const auto &[x, y] : points) {
        if (QRect(QPoint(0, 0), clip).contains(x + dx, y + dy)) {
            result.insert({x + dx, y + dy});
        }
    }
    return result;
}

// Large solid glyphs, so every caption pixel has exactly the pen colour.
QFont captionFont() {
    QFont font(u"Arial"_s);
    // A size in pixels, not points, keeps the glyphs the same height whatever the screen
    // resolution, so they fit the 60-pixel-high panels of prepareCaption.
    font.setPixelSize(40);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Caption, shadow and fill each use a different pure channel and differ from the surround colour
// and from the disabled grey, so a pixel's colour alone tells which layer it belongs to.
const QColor captionColor(0, 0, 255);
const QColor shadowColor(255, 0, 0);
const QColor fillColor(0, 255, 0);

// Sets the start colour of the standard state and leaves the active and disabled ones at their
// default black. A test that uses those states has to set their start colours itself, as
// captionWithShadow does.
void prepareCaption(TPVOfficeButton &panel, TAlignment alignment, int width) {
    panel.resize(width, 60);
    panel.setFont(captionFont());
    panel.setFontColor(colorFromQColor(captionColor));
    panel.setTextShadowColor(colorFromQColor(shadowColor));
    panel.setColorStdStart(colorFromQColor(fillColor));
    panel.setAlignment(alignment);
    panel.setCaption(u"HI"_s);
}

// Counts the paint events of the object it is installed on. Tests create it after the Host, so it
// is destroyed first, and Qt then removes the filter from the panel by itself.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        // Returning false passes the event on, so the panel still paints as usual while it is
        // being counted.
        return false;
    }
    int count = 0;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// to fill the table of the slot with the same base name. No state is kept between tests: each one
// builds what it needs locally, so rows and tests can be run singly or in another order.
class TestPVOfficeButton : public QObject {
    Q_OBJECT

private slots:
    void mulDivRounding_data();
    void mulDivRounding();

    void gradientTableEntries_data();
    void gradientTableEntries();

    void bandsTileTheExtent_data();
    void bandsTileTheExtent();
    void bandOfEachRow_data();
    void bandOfEachRow();
    void paintedGradientRows();

    void captionPosition_data();
    void captionPosition();

    void newPanel();

    void schemePixels_data();
    void schemePixels();
    void disabledCommandButtonKeepsItsLook();
    void effects_data();
    void effects();
    void stateColoursAndFrame_data();
    void stateColoursAndFrame();
    void systemColoursFromPalette();

    void captionWithShadow_data();
    void captionWithShadow();
    void captionAlignment_data();
    void captionAlignment();
    void onlyBackgroundCaptionAndFrame_data();
    void onlyBackgroundCaptionAndFrame();

    void settersRepaintAtOnce_data();
    void settersRepaintAtOnce();
    void hoverFollowsEnterAndLeave_data();
    void hoverFollowsEnterAndLeave();
    void disablingEndsMouseOver();
    void pointerOverChildren();

    void clicks();
    void pressInsideReleaseOutsideIsNoClick();
    void doubleClick();
    void neverTakesFocus();
    void labelsTakeThePanelsFont();
};

void TestPVOfficeButton::mulDivRounding_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");

    // The rows cover a * b / c rounded to the nearest integer, with halves going away from zero.
    // 10 * 25 / 100 is 2.5 and gives 3, where rounding to even would give 2; -2 * 25 / 100 is -0.5
    // and gives -1, where adding a half and taking the floor would give 0.
    QTest::newRow("exact") << 40 << 20 << 100 << 8;
    QTest::newRow("0.4 rounds down") << 2 << 20 << 100 << 0;
    QTest::newRow("0.6 rounds up") << 3 << 20 << 100 << 1;
    QTest::newRow("half rounds up") << 2 << 25 << 100 << 1;
    QTest::newRow("2.5 rounds up, not to even") << 10 << 25 << 100 << 3;
    QTest::newRow("negative half away from zero") << -2 << 25 << 100 << -1;
    QTest::newRow("negative divisor") << 2 << 25 << -100 << -1;
    // The product is 10,000,000,000, which does not fit into 32 bits, although the quotient does.
    // The multiplication therefore has to be done in a wider type.
    QTest::newRow("product beyond 32 bits") << 100000 << 100000 << 1000 << 10000000;
}

void TestPVOfficeButton::mulDivRounding() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(mulDiv(a, b, c), expected);
}

void TestPVOfficeButton::gradientTableEntries_data() {
    QTest::addColumn<TColor>("from");
    QTest::addColumn<TColor>("to");
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");

    using namespace PVOfficeColors;
    // An entry is start + index * (end - start) / 100 for each channel, cut to an integer. From
    // 253 to 128 the step is -1.25, so entry 2 is 250.5 and becomes 250, and entry 99 is 129.25
    // and becomes 129. The end colour itself is never reached, since the last index is 99.
    QTest::newRow("entry 0 is the start") << NearWhite253 << Gray << 0 << QColor(253, 253, 253);
    QTest::newRow("falling 1.25, entry 2 truncated")
        << NearWhite253 << Gray << 2 << QColor(250, 250, 250);
    QTest::newRow("falling 1.25, entry 97") << NearWhite253 << Gray << 97 << QColor(131, 131, 131);
    QTest::newRow("entry 99 stops short of the end")
        << NearWhite253 << Gray << 99 << QColor(129, 129, 129);
    // Each channel has its own step and may run in its own direction. Towards 255, 128, 0 the
    // steps are +0.02, -1.25 and -2.53, so entry 97 is 254.94, 131.75 and 7.59, cut to 254, 131
    // and 7.
    QTest::newRow("channels apart, entry 2")
        << NearWhite253 << Orange << 2 << QColor(253, 250, 247);
    QTest::newRow("channels apart, entry 97")
        << NearWhite253 << Orange << 97 << QColor(254, 131, 7);
    QTest::newRow("rising, entry 99") << Black << Silver << 99 << QColor(190, 190, 190);
    // 50 × 0.06 is 3 in double arithmetic but just below 3 in extended precision.
    QTest::newRow("extended precision truncates 2.9999…")
        << Black << colorFromRgb(6, 12, 0) << 50 << QColor(2, 5, 0);
    // The table takes the low bytes of a system colour as they are and does not look it up in a
    // palette. A flat fill with the same colour does use the palette, as systemColoursFromPalette
    // shows.
    QTest::newRow("system colour by its raw bytes") << clInfoBk << Black << 0 << QColor(24, 0, 0);
}

void TestPVOfficeButton::gradientTableEntries() {
    QFETCH(TColor, from);
    QFETCH(TColor, to);
    QFETCH(int, index);
    QFETCH(QColor, expected);
    const TGradientTable table = gradientTable(from, to);
    QCOMPARE(rgb(table[std::size_t(index)]), expected);
    // Table entries must be plain colours with an empty top byte, even when the start was a system
    // colour. rgb() cannot reveal a leftover there, hence the separate check.
    QCOMPARE(table[std::size_t(index)] & 0xFF000000u, 0u);
}

void TestPVOfficeButton::bandsTileTheExtent_data() {
    QTest::addColumn<int>("extent");
    // Extents below, at and above the number of gradient steps are all needed: below it some bands
    // must be empty, above it some must cover several pixels.
    for (const int extent : {1, 16, 17, 20, 25, 41, 99, 100, 101, 179, 250}) {
        QTest::addRow("%d pixels", extent) << extent;
    }
}

void TestPVOfficeButton::bandsTileTheExtent() {
    QFETCH(int, extent);
    int next = 0;
    for (int i = 0; i < gradientSteps; ++i) {
        const TBand band = gradientBand(i, extent);
        // Each band has to start exactly where the previous one ended, which rules out gaps and
        // overlaps. Together with the start at 0 and the final check against extent, this proves
        // that every pixel gets exactly one band.
        QCOMPARE(band.first, next);
        // Equality is allowed because small extents leave many bands empty; with 1 pixel, all
        // bands but one have first equal to end.
        QVERIFY2(band.end >= band.first, qPrintable(u"band %1"_s.arg(i)));
        next = band.end;
    }
    QCOMPARE(next, extent);
}

void TestPVOfficeButton::bandOfEachRow_data() {
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("entry");

    // The expected entries follow from band edges at i * extent / 100, rounded to nearest. For 20
    // rows, entries 0 to 2 start at 0 and entry 3 at 0.6, which rounds to 1, so entries 0 and 1
    // are empty and entry 2 covers the top row. The start colour itself is therefore not visible
    // at this height.
    QTest::newRow("20 rows, top") << 20 << 0 << 2;
    QTest::newRow("20 rows, row 7") << 20 << 7 << 37;
    QTest::newRow("20 rows, bottom") << 20 << 19 << 97;
    // For 25 rows, entry 2 begins at 0.5, which rounds up to 1, so the top row already belongs to
    // entry 1. If halves were rounded down, it would be entry 2.
    QTest::newRow("25 rows, top (halves round up)") << 25 << 0 << 1;
    QTest::newRow("25 rows, row 10") << 25 << 10 << 41;
    QTest::newRow("25 rows, bottom") << 25 << 24 << 97;
    QTest::newRow("17 rows, top") << 17 << 0 << 2;
    QTest::newRow("17 rows, bottom") << 17 << 16 << 97;
    QTest::newRow("179 columns, first") << 179 << 0 << 0;
    QTest::newRow("179 columns, last") << 179 << 178 << 99;
    QTest::newRow("200 rows, two per entry") << 200 << 199 << 99;
}

void TestPVOfficeButton::bandOfEachRow() {
    QFETCH(int, extent);
    QFETCH(int, row);
    QFETCH(int, entry);
    // All covering entries are gathered instead of stopping at the first, so a row covered twice
    // fails just like a row covered by none.
    QList<int> covering;
    for (int i = 0; i < gradientSteps; ++i) {
        const TBand band = gradientBand(i, extent);
        // Bands are half-open: end is the first row after the band, and an empty band with first
        // equal to end matches no row.
        if (row >= band.first && row < band.end) {
            covering.append(i);
        }
    }
    QCOMPARE(covering, QList<int>{entry});
}

// The grid's title cells paint 17 rows from 254 towards 191.
void TestPVOfficeButton::paintedGradientRows() {
    QImage image(5, 17, QImage::Format_RGB32);
    // Magenta does not occur in a grey gradient, so any magenta pixel left after painting marks a
    // spot that the gradient missed.
    image.fill(Qt::magenta);
    {
        // The inner scope ends the painter before the image is read, which makes sure that all
        // drawing has reached it.
        QPainter painter(&image);
        paintGradient(painter, image.rect(), colorFromRgb(254, 254, 254),
                      colorFromRgb(191, 191, 191), Qt::Vertical);
    }
    // The step is (191 - 254) / 100 = -0.63. With 17 rows the top one shows entry 2, 254 - 1.26 =
    // 252.74, cut to 252; the bottom one shows entry 97, 254 - 61.11 = 192.89, cut to 192.
    QCOMPARE(pixel(image, {0, 0}), QColor(252, 252, 252));
    QCOMPARE(pixel(image, {4, 16}), QColor(192, 192, 192));
    QCOMPARE(pixelsOf(image, Qt::magenta).size(), std::size_t(0));
}

void TestPVOfficeButton::captionPosition_data() {
    QTest::addColumn<TAlignment>("alignment");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QPoint>("expected");

    // Centring halves the spare room with integer division, which cuts toward zero: (25 - 10) / 2
    // gives 7 and (20 - 13) / 2 gives 3. When the text is wider than the panel the room is
    // negative, and (20 - 31) / 2 gives -5, not -6.
    QTest::newRow("centred") << taCenter << QSize(25, 20) << QSize(10, 13) << QPoint(7, 3);
    QTest::newRow("centred, wider than the panel")
        << taCenter << QSize(20, 20) << QSize(31, 13) << QPoint(-5, 3);
    QTest::newRow("left, no margin")
        << taLeftJustify << QSize(81, 20) << QSize(30, 13) << QPoint(0, 3);
    QTest::newRow("right, ends at the edge")
        << taRightJustify << QSize(81, 20) << QSize(30, 13) << QPoint(51, 3);
    QTest::newRow("right, wider than the panel")
        << taRightJustify << QSize(20, 25) << QSize(31, 13) << QPoint(-11, 6);
    QTest::newRow("taller than the panel truncates toward zero")
        << taLeftJustify << QSize(81, 10) << QSize(30, 13) << QPoint(0, -1);
}

void TestPVOfficeButton::captionPosition() {
    QFETCH(TAlignment, alignment);
    QFETCH(QSize, panel);
    QFETCH(QSize, text);
    QFETCH(QPoint, expected);
    // The leading :: is required, because inside this member function the plain name would find
    // the test slot instead of the free function under test.
    QCOMPARE(::captionPosition(alignment, panel, text), expected);
}

void TestPVOfficeButton::newPanel() {
    const TPVOfficeButton panel;
    QCOMPARE(panel.size(), QSize(75, 25));
    QCOMPARE(panel.Alignment(), taCenter);
    QCOMPARE(panel.BackGroundEffect(), bdFlat);
    QCOMPARE(panel.Active(), false);
    QCOMPARE(panel.ShowBorderColor(), false);
    QCOMPARE(panel.MouseOverEffect(), false);
    // Checked apart from the list below because it is the one colour property here whose default
    // is not 0.
    QCOMPARE(panel.ColorStdBorder(), TColor(5755391));
    const QList<TColor> black = {
        panel.ActiveColorBorder(), panel.ColorMoBorder(),  panel.ColorDisBorder(),
        panel.ActiveColorStart(),  panel.ColorStdStart(),  panel.ColorMoStart(),
        panel.ColorDisStart(),     panel.ActiveColorEnd(), panel.ColorStdEnd(),
        panel.ColorMoEnd(),        panel.ColorDisEnd(),    panel.TextShadowColor()};
    // The parentheses matter: they make a list of twelve zeros, whereas braces would make a list
    // of the two values 12 and 0.
    QCOMPARE(black, QList<TColor>(12, 0));
    QCOMPARE(panel.focusPolicy(), Qt::NoFocus);
}

void TestPVOfficeButton::schemePixels_data() {
    QTest::addColumn<PVOfficeScheme>("scheme");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("pointerInside");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    const auto command = PVOfficeScheme::CommandButton;
    const QSize button(81, 20);
    // These values join the band and table rules. At a height of 20 the top row shows entry 2, 250
    // after cutting, and the bottom row entry 97, which is 131. A change in either rule therefore
    // shows up here as well.
    QTest::newRow("command button, top row")
        << command << button << false << false << false << QPoint(40, 0) << QColor(250, 250, 250);
    QTest::newRow("command button, bottom row")
        << command << button << false << false << false << QPoint(40, 19) << QColor(131, 131, 131);
    QTest::newRow("command button, pointer over, top row")
        << command << button << false << true << false << QPoint(40, 0) << QColor(253, 250, 247);
    QTest::newRow("command button, pointer over, bottom row")
        << command << button << false << true << false << QPoint(40, 19) << QColor(254, 131, 7);
    QTest::newRow("command button, frame over the top row")
        << command << button << false << false << true << QPoint(40, 0) << QColor(128, 128, 128);
    QTest::newRow("command button, frame at the right")
        << command << button << false << false << true << QPoint(80, 10) << QColor(128, 128, 128);
    // Row 1 belongs to entry 7, whose band runs from 1.4 to 1.6, rounded to 1 and 2. Its colour is
    // 253 - 8.75 = 244.25, cut to 244, so the gradient is laid out over the full height and the
    // frame is drawn over it, not around it.
    QTest::newRow("command button, row 1 inside the frame")
        << command << button << false << false << true << QPoint(1, 1) << QColor(244, 244, 244);

    const auto entry = PVOfficeScheme::NavigationEntry;
    const QSize entrySize(179, 25);
    QTest::newRow("navigation entry, column 0")
        << entry << entrySize << false << false << false << QPoint(0, 12) << QColor(128, 128, 128);
    // At 179 columns the last one shows entry 99: 128 + 99 * 0.64 = 191.36, cut to 191. Wide
    // panels start on the exact start colour and still end just short of the end colour.
    QTest::newRow("navigation entry, column 178") << entry << entrySize << false << false << false
                                                  << QPoint(178, 12) << QColor(191, 191, 191);
    QTest::newRow("navigation entry, active, column 0")
        << entry << entrySize << true << false << false << QPoint(0, 12) << QColor(0, 0, 0);
    QTest::newRow("navigation entry, active, column 178")
        << entry << entrySize << true << false << false << QPoint(178, 12) << QColor(126, 126, 126);
    QTest::newRow("navigation entry, pointer over, column 0")
        << entry << entrySize << false << true << false << QPoint(0, 12) << QColor(255, 128, 0);
    QTest::newRow("navigation entry, active beats pointer over")
        << entry << entrySize << true << true << false << QPoint(0, 12) << QColor(0, 0, 0);

    // bdRight runs from the end colour at the left.
    QTest::newRow("icon strip, column 0: entry 1 from the end colour")
        << PVOfficeScheme::IconStrip << QSize(25, 25) << false << false << false << QPoint(0, 12)
        << QColor(190, 190, 190);
    QTest::newRow("icon strip, column 24") << PVOfficeScheme::IconStrip << QSize(25, 25) << false
                                           << false << false << QPoint(24, 12) << QColor(5, 5, 5);
    QTest::newRow("main column, flat inside the frame")
        << PVOfficeScheme::MainColumn << QSize(100, 100) << false << false << true << QPoint(1, 98)
        << QColor(221, 221, 255);
    QTest::newRow("main column, frame") << PVOfficeScheme::MainColumn << QSize(100, 100) << false
                                        << false << true << QPoint(0, 99) << QColor(128, 128, 255);
}

void TestPVOfficeButton::schemePixels() {
    QFETCH(PVOfficeScheme, scheme);
    QFETCH(QSize, size);
    QFETCH(bool, active);
    QFETCH(bool, pointerInside);
    QFETCH(bool, frame);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);

    Host host;
    applyPVOfficeScheme(*host.panel, scheme);
    host.panel->resize(size);
    host.panel->setShowBorderColor(frame);
    host.panel->setActive(active);
    // The scheme must already be applied when the pointer enters, since a panel whose mouse-over
    // effect is off, as on a new one, ignores the event.
    if (pointerInside) {
        enter(*host.panel);
    }
    QCOMPARE(pixel(render(*host.panel), at), expected);
}

// Disabled, a command button ("Entfernen" with no stored set to remove) shows its standard
// gradient with a grey caption, not a black block.
void TestPVOfficeButton::disabledCommandButtonKeepsItsLook() {
    Host host;
    applyPVOfficeScheme(*host.panel, PVOfficeScheme::CommandButton);
    host.panel->resize(81, 20);
    host.panel->setCaption(u"Entfernen"_s);
    const QImage enabled = render(*host.panel);
    host.panel->setEnabled(false);
    const QImage disabled = render(*host.panel);
    // These points lie at the edges, clear of the centred caption, so they compare the background
    // alone.
    for (const QPoint at : {QPoint(2, 0), QPoint(2, 19), QPoint(79, 10)})
        QCOMPARE(pixel(disabled, at), pixel(enabled, at));
    QSet<QRgb> captionColours;
    // Row 10 crosses the caption. The gradient there is a lighter grey, about 188, so a pixel of
    // exactly 127 can come only from the text and a black one would mean text or fill in the wrong
    // colour.
    for (int x = 0; x < disabled.width(); ++x)
        captionColours << disabled.pixel(x, 10);
    QVERIFY(!captionColours.contains(qRgb(0, 0, 0)));
    QVERIFY(captionColours.contains(qRgb(127, 127, 127)));
}

void TestPVOfficeButton::effects_data() {
    QTest::addColumn<TDirection>("effect");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    // Start 200,0,0, end 0,0,200 on 100 × 100 pixels: one band per row or column.
    const QColor start(200, 0, 0);
    const QColor end(0, 0, 200);
    // A flat fill leaves a ring one pixel wide untouched along the edge, where the frame goes when
    // it is switched on. The gradients below cover the panel right up to its edges.
    QTest::newRow("flat, outer ring left clear") << bdFlat << QPoint(0, 0) << surround;
    QTest::newRow("flat, inside") << bdFlat << QPoint(1, 1) << start;
    QTest::newRow("flat, last inner pixel") << bdFlat << QPoint(98, 98) << start;
    QTest::newRow("flat, right edge left clear") << bdFlat << QPoint(99, 50) << surround;
    QTest::newRow("flat, bottom edge left clear") << bdFlat << QPoint(50, 99) << surround;
    QTest::newRow("up, top row") << bdUp << QPoint(50, 0) << start;
    // Row 99 shows entry 99: red is 200 - 99 * 2 = 2 and blue is 99 * 2 = 198.
    QTest::newRow("up, bottom row") << bdUp << QPoint(50, 99) << QColor(2, 0, 198);
    QTest::newRow("up, rows are uniform") << bdUp << QPoint(0, 99) << QColor(2, 0, 198);
    // bdDown and bdRight swap the two colours, so they begin with exactly the end colour and stop
    // just short of the start colour at 198, 0, 2.
    QTest::newRow("down, top row") << bdDown << QPoint(50, 0) << end;
    QTest::newRow("down, bottom row") << bdDown << QPoint(50, 99) << QColor(198, 0, 2);
    QTest::newRow("left, first column") << bdLeft << QPoint(0, 50) << start;
    QTest::newRow("left, last column") << bdLeft << QPoint(99, 50) << QColor(2, 0, 198);
    QTest::newRow("right, first column") << bdRight << QPoint(0, 50) << end;
    QTest::newRow("right, last column") << bdRight << QPoint(99, 0) << QColor(198, 0, 2);
    for (const auto &[effect, name] :
         {std::pair{bdStretchImage, "stretch image"}, std::pair{bdTileImage, "tile image"},
          std::pair{bdHorzIn, "horizontal in"}, std::pair{bdHorzOut, "horizontal out"},
          std::pair{bdVertIn, "vertical in"}, std::pair{bdVertOut, "vertical out"}}) {
        QTest::addRow("%s paints nothing", name) << effect << QPoint(50, 50) << surround;
    }
}

void TestPVOfficeButton::effects() {
    QFETCH(TDirection, effect);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);

    Host host;
    host.panel->resize(100, 100);
    host.panel->setColorStdStart(colorFromRgb(200, 0, 0));
    host.panel->setColorStdEnd(colorFromRgb(0, 0, 200));
    host.panel->setBackGroundEffect(effect);
    QCOMPARE(pixel(render(*host.panel), at), expected);
}

void TestPVOfficeButton::stateColoursAndFrame_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("mouseOverEffect");
    QTest::addColumn<bool>("pointerInside");
    QTest::addColumn<QColor>("expected");

    const QColor standard(1, 1, 1), mouseOver(2, 2, 2), active(3, 3, 3), disabled(4, 4, 4);
    QTest::newRow("standard") << true << false << true << false << standard;
    QTest::newRow("pointer inside") << true << false << true << true << mouseOver;
    QTest::newRow("pointer inside, effect off") << true << false << false << true << standard;
    QTest::newRow("active") << true << true << true << false << active;
    QTest::newRow("active beats pointer inside") << true << true << true << true << active;
    QTest::newRow("disabled") << false << false << true << false << disabled;
    QTest::newRow("disabled beats active") << false << true << true << false << disabled;
    QTest::newRow("disabled beats pointer inside") << false << false << true << true << disabled;
}

// Each state fills with its own start colour, but the frame is ColorStdBorder in all of them.
void TestPVOfficeButton::stateColoursAndFrame() {
    QFETCH(bool, enabled);
    QFETCH(bool, active);
    QFETCH(bool, mouseOverEffect);
    QFETCH(bool, pointerInside);
    QFETCH(QColor, expected);

    Host host;
    TPVOfficeButton &panel = *host.panel;
    // The panel keeps its default flat effect, so the start colour alone fills it and the end
    // colours play no part. Giving each state its own start and border colour makes a wrong choice
    // visible.
    panel.setColorStdStart(colorFromRgb(1, 1, 1));
    panel.setColorMoStart(colorFromRgb(2, 2, 2));
    panel.setActiveColorStart(colorFromRgb(3, 3, 3));
    panel.setColorDisStart(colorFromRgb(4, 4, 4));
    panel.setColorStdBorder(colorFromRgb(50, 0, 0));
    panel.setColorMoBorder(colorFromRgb(60, 0, 0));
    panel.setActiveColorBorder(colorFromRgb(70, 0, 0));
    panel.setColorDisBorder(colorFromRgb(80, 0, 0));
    panel.setShowBorderColor(true);
    panel.setMouseOverEffect(mouseOverEffect);
    // The pointer has to enter before the panel is disabled, because a disabled panel ignores the
    // event. In the other order, the row "disabled beats pointer inside" would pass without ever
    // having had a hover state to beat.
    if (pointerInside) {
        enter(panel);
    }
    panel.setActive(active);
    panel.setEnabled(enabled);

    const QImage image = render(panel);
    QCOMPARE(pixel(image, {1, 1}), expected);
    // With the default size of 75 by 25, this is the last pixel inside the frame, diagonally
    // opposite the one above.
    QCOMPARE(pixel(image, {73, 23}), expected);
    const QColor frame(50, 0, 0);
    for (const QPoint at : {QPoint(0, 0), QPoint(74, 0), QPoint(0, 24), QPoint(74, 24),
                            QPoint(37, 0), QPoint(37, 24)}) {
        QCOMPARE(pixel(image, at), frame);
    }
}

void TestPVOfficeButton::systemColoursFromPalette() {
    Host host;
    QPalette palette = host.widget.palette();
    palette.setColor(QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::ToolTipBase, QColor(4, 5, 6));
    // Set on the parent after the panel exists; the panel inherits the new palette, and the system
    // colours are looked up there when it paints.
    host.widget.setPalette(palette);
    host.panel->setColorStdStart(clInfoBk);
    host.panel->setColorStdBorder(clHighlight);
    host.panel->setShowBorderColor(true);

    const QImage image = render(*host.panel);
    QCOMPARE(pixel(image, {0, 0}), QColor(1, 2, 3));
    QCOMPARE(pixel(image, {5, 5}), QColor(4, 5, 6));
}

void TestPVOfficeButton::captionWithShadow_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("textColor");

    QTest::newRow("enabled: font colour") << true << false << captionColor;
    QTest::newRow("active: font colour") << true << true << captionColor;
    QTest::newRow("disabled and active: grey") << false << true << QColor(127, 127, 127);
}

// The shadow is the caption moved one pixel right and down, drawn first: what shows of it is
// exactly that moved shape minus the caption's own pixels.
void TestPVOfficeButton::captionWithShadow() {
    QFETCH(bool, enabled);
    QFETCH(bool, active);
    QFETCH(QColor, textColor);

    Host host;
    prepareCaption(*host.panel, taCenter, 120);
    host.panel->setActiveColorStart(colorFromQColor(fillColor));
    host.panel->setColorDisStart(colorFromQColor(fillColor));
    host.panel->setActive(active);
    host.panel->setEnabled(enabled);

    const QImage image = render(*host.panel);
    const PointSet text = pixelsOf(image, textColor);
    // Guards against an empty result: if no glyphs were drawn, the shape comparison below would
    // compare two empty sets and prove nothing.
    QVERIFY(text.size() > 100);
    PointSet expectedShadow;
    for (const auto &point : shifted(text, 1, 1, image.size())) {
        // The caption is drawn last and covers the shadow where both overlap, so those points must
        // not be expected in the shadow colour.
        if (!text.count(point)) {
            expectedShadow.insert(point);
        }
    }
    QVERIFY(!expectedShadow.empty());
    QCOMPARE(pixelsOf(image, shadowColor), expectedShadow);
    if (!enabled) {
        QVERIFY(pixelsOf(image, captionColor).empty());
    }
}

void TestPVOfficeButton::captionAlignment_data() {
    QTest::addColumn<TAlignment>("alignment");
    QTest::addColumn<int>("widthBeyondText");
    QTest::addColumn<int>("expectedX");

    // The panel is made wider than the text by the second value, or narrower if it is negative. A
    // room of 41 puts centred text at 20 and right-aligned text at 41; a room of -11 gives -5 and
    // -11, so the text starts left of the panel.
    QTest::newRow("left") << taLeftJustify << 41 << 0;
    QTest::newRow("centred, odd room truncated") << taCenter << 41 << 20;
    QTest::newRow("right, ends at the edge") << taRightJustify << 41 << 41;
    QTest::newRow("centred, too narrow: cut at both ends") << taCenter << -11 << -5;
    QTest::newRow("right, too narrow: cut at the left") << taRightJustify << -11 << -11;
}

// Compares with the same caption left-aligned on a panel wide enough for all of it.
void TestPVOfficeButton::captionAlignment() {
    QFETCH(TAlignment, alignment);
    QFETCH(int, widthBeyondText);
    QFETCH(int, expectedX);

    Host reference;
    prepareCaption(*reference.panel, taLeftJustify, 300);
    const int textWidth = QFontMetrics(captionFont()).horizontalAdvance(u"HI"_s);
    // The narrowest panel is 11 pixels smaller than the text, so this keeps its width clearly
    // positive and leaves part of the caption to compare.
    QVERIFY(textWidth > 20);
    const PointSet atZero = pixelsOf(render(*reference.panel), captionColor);
    QVERIFY(!atZero.empty());

    Host host;
    prepareCaption(*host.panel, alignment, textWidth + widthBeyondText);
    const QImage image = render(*host.panel);
    // Expects the reference shape moved sideways only; both panels have the same height, so the
    // vertical position is equal. Clipping in shifted() matches the cut at the panel's edges.
    QCOMPARE(pixelsOf(image, captionColor), shifted(atZero, expectedX, 0, image.size()));
}

void TestPVOfficeButton::onlyBackgroundCaptionAndFrame_data() {
    QTest::addColumn<TDirection>("effect");
    QTest::addColumn<QString>("caption");
    QTest::newRow("flat, empty caption") << bdFlat << QString();
    QTest::newRow("tile image, empty caption") << bdTileImage << QString();
    QTest::newRow("vertical out, empty caption") << bdVertOut << QString();
    QTest::newRow("horizontal in, caption") << bdHorzIn << u"HI"_s;
}

// Only the cleared background, the frame and a caption with its shadow may show.
void TestPVOfficeButton::onlyBackgroundCaptionAndFrame() {
    QFETCH(TDirection, effect);
    QFETCH(QString, caption);

    Host host;
    prepareCaption(*host.panel, taCenter, 120);
    host.panel->setCaption(caption);
    host.panel->setBackGroundEffect(effect);
    host.panel->setColorStdBorder(colorFromRgb(50, 0, 0));
    host.panel->setShowBorderColor(true);

    const QImage image = render(*host.panel);
    // The image and in/out effects draw no background, so the parent's colour shows through
    // instead of the fill.
    const QColor inside = effect == bdFlat ? fillColor : surround;
    std::set<QRgb> seen;
    // Leaves out the outermost ring, which belongs to the frame and is checked by one pixel at the
    // end.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            seen.insert(image.pixel(x, y));
        }
    }
    std::set<QRgb> expected = {inside.rgb()};
    if (!caption.isEmpty()) {
        expected.insert(captionColor.rgb());
        expected.insert(shadowColor.rgb());
    }
    // Comparing whole sets works both ways: a stray colour fails, and so does an expected colour
    // that never appears.
    QCOMPARE(seen, expected);
    QCOMPARE(pixel(image, {0, 30}), QColor(50, 0, 0));
}

void TestPVOfficeButton::settersRepaintAtOnce_data() {
    QTest::addColumn<Setter>("set");

    // Each sets the value the panel already has: the setters repaint without comparing. One
    // setter of each kind of value.
    QTest::newRow("Alignment") << Setter([](TPVOfficeButton &p) { p.setAlignment(p.Alignment()); });
    QTest::newRow("Active, a flag") << Setter([](TPVOfficeButton &p) { p.setActive(p.Active()); });
    QTest::newRow("BackGroundEffect")
        << Setter([](TPVOfficeButton &p) { p.setBackGroundEffect(p.BackGroundEffect()); });
    QTest::newRow("ColorStdBorder, a colour")
        << Setter([](TPVOfficeButton &p) { p.setColorStdBorder(p.ColorStdBorder()); });
    QTest::newRow("Caption") << Setter([](TPVOfficeButton &p) { p.setCaption(p.Caption()); });
}

void TestPVOfficeButton::settersRepaintAtOnce() {
    QFETCH(Setter, set);

    Host host;
    host.show();
    // Handles paints still pending from showing the window, so that the counter, installed
    // afterwards, sees just those caused by the setter.
    QCoreApplication::processEvents();
    PaintCounter paints;
    host.panel->installEventFilter(&paints);
    set(*host.panel);
    // Events are not processed between the setter and this check, so the paint must happen inside
    // the setter. A scheduled update would still count 0, and painting twice would count 2.
    QCOMPARE(paints.count, 1);
}

void TestPVOfficeButton::hoverFollowsEnterAndLeave_data() {
    QTest::addColumn<bool>("mouseOverEffect");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("paintsPerEvent");

    QTest::newRow("effect on") << true << true << 1;
    QTest::newRow("effect off: nothing happens") << false << true << 0;
    QTest::newRow("disabled: nothing happens") << true << false << 0;
}

void TestPVOfficeButton::hoverFollowsEnterAndLeave() {
    QFETCH(bool, mouseOverEffect);
    QFETCH(bool, enabled);
    QFETCH(int, paintsPerEvent);

    Host host;
    host.panel->setMouseOverEffect(mouseOverEffect);
    host.panel->setEnabled(enabled);
    host.show();
    QCoreApplication::processEvents();
    PaintCounter paints;
    host.panel->installEventFilter(&paints);

    enter(*host.panel);
    QCOMPARE(paints.count, paintsPerEvent);
    // The hover flag and the repaint go together: where the event causes no paint, the panel must
    // not remember the pointer as inside either.
    QCOMPARE(host.panel->MouseInside(), paintsPerEvent > 0);
    leave(*host.panel);
    QCOMPARE(paints.count, 2 * paintsPerEvent);
    QCOMPARE(host.panel->MouseInside(), false);
}

void TestPVOfficeButton::disablingEndsMouseOver() {
    Host host;
    host.panel->setMouseOverEffect(true);
    host.panel->setColorStdStart(colorFromRgb(1, 1, 1));
    host.panel->setColorMoStart(colorFromRgb(2, 2, 2));
    enter(*host.panel);
    host.panel->setEnabled(false);
    // Paints the panel once while it is disabled, before the hover flag is read.
    render(*host.panel);
    QCOMPARE(host.panel->MouseInside(), false);
    host.panel->setEnabled(true);
    // Enabling the panel again must not bring the old hover state back, so it shows the standard
    // start colour and not 2, 2, 2.
    QCOMPARE(pixel(render(*host.panel), {1, 1}), QColor(1, 1, 1));
}

// A label on the panel keeps the pointer on it; a nested panel takes the pointer off it.
void TestPVOfficeButton::pointerOverChildren() {
    Host host;
    TPVOfficeButton &entry = *host.panel;
    applyPVOfficeScheme(entry, PVOfficeScheme::NavigationEntry);
    entry.setGeometry(10, 10, 179, 25);
    auto *strip = new TPVOfficeButton(&entry);
    applyPVOfficeScheme(*strip, PVOfficeScheme::IconStrip);
    strip->setGeometry(0, 0, 25, 25);
    auto *label = new QLabel(u"Daten"_s, &entry);
    label->setGeometry(100, 5, 40, 15);
    host.show();

    // Some platforms deliver the move later; wait until the pointer is on the widget meant.
    const auto moveTo = [&](QPoint inEntry) {
        const QPoint inHost = entry.mapTo(&host.widget, inEntry);
        // childAt() returns the innermost widget at that point, so the strip or label is found
        // before the entry under it, and null where only the host lies there.
        QWidget *target = host.widget.childAt(inHost);
        target = target ? target : &host.widget;
        QTest::mouseMove(&host.widget, inHost);
        QTRY_VERIFY(target->underMouse());
        // Waiting for the target alone is not enough: while the pointer is over a child, its
        // parent counts as under the mouse too. Going from the label back to the entry is complete
        // only when no child is under the mouse any more.
        QTRY_VERIFY(std::none_of(
            target->children().cbegin(), target->children().cend(), [](const QObject *child) {
                return child->isWidgetType() && static_cast<const QWidget *>(child)->underMouse();
            }));
        QCoreApplication::processEvents();
    };
    moveTo({60, 12});
    QCOMPARE(entry.MouseInside(), true);
    moveTo({110, 12});
    QCOMPARE(entry.MouseInside(), true);
    moveTo({12, 12});
    QCOMPARE(entry.MouseInside(), false);
    // Column 40 is right of the strip and left of the label, so it shows the entry's own gradient.
    // It belongs to entry 22, 128 + 22 * 0.64 = 142.08, cut to 142, which is the standard colour
    // and not the orange of the hover state.
    QCOMPARE(pixel(entry.grab().toImage(), {40, 12}), QColor(142, 142, 142));
    moveTo({60, 12});
    QCOMPARE(entry.MouseInside(), true);
    moveTo({12, 12});
    moveTo({-5, 12});
    QCOMPARE(entry.MouseInside(), false);
    // Straight from outside onto the nested panel: never on the entry's own surface.
    moveTo({5, 12});
    QCOMPARE(entry.MouseInside(), false);
    moveTo({300, 12});
    QCOMPARE(entry.MouseInside(), false);
}

void TestPVOfficeButton::clicks() {
    Host host;
    host.show();
    QSignalSpy clicked(host.panel, &TPVOfficeButton::clicked);
    QSignalSpy pressed(host.panel, &TPVOfficeButton::mousePressed);
    QSignalSpy released(host.panel, &TPVOfficeButton::mouseReleased);

    QTest::mouseClick(host.panel, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 4));
    // A right click reports press and release but does not count as a click; clicked is for the
    // left button here.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(pressed.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    QCOMPARE(pressed.at(0).at(2).toPoint(), QPoint(3, 4));

    QTest::mouseClick(host.panel, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    // Counts the releases of both clicks, so index 1 below is the left button's.
    QCOMPARE(released.count(), 2);
    QCOMPARE(released.at(1).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
}

void TestPVOfficeButton::pressInsideReleaseOutsideIsNoClick() {
    Host host;
    host.show();
    QSignalSpy clicked(host.panel, &TPVOfficeButton::clicked);
    QSignalSpy released(host.panel, &TPVOfficeButton::mouseReleased);
    QTest::mousePress(host.panel, Qt::LeftButton, {}, QPoint(10, 10));
    // The point is outside the default 75 by 25 panel, but the event is still sent to the panel.
    // It must report the release without turning it into a click.
    QTest::mouseRelease(host.panel, Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(released.count(), 1);
    // A release without a press over the panel is no click either.
    QTest::mouseRelease(host.panel, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 0);
}

// Press, release, double-click press, release: one click, then the double click.
void TestPVOfficeButton::doubleClick() {
    Host host;
    host.show();
    QSignalSpy clicked(host.panel, &TPVOfficeButton::clicked);
    QSignalSpy doubleClicked(host.panel, &TPVOfficeButton::doubleClicked);
    QSignalSpy pressed(host.panel, &TPVOfficeButton::mousePressed);
    QTest::mouseClick(host.panel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(host.panel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(host.panel, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(doubleClicked.count(), 1);
    // The double-click press is reported as an ordinary press as well, which makes two, while the
    // release after it adds no second click.
    QCOMPARE(pressed.count(), 2);
}

void TestPVOfficeButton::neverTakesFocus() {
    Host host;
    auto *edit = new QLineEdit(&host.widget);
    edit->move(0, 100);
    host.show();
    host.widget.activateWindow();
    edit->setFocus();
    // Window activation is asynchronous, so the test waits until the edit really has the focus.
    // Without that, the check after the click would say nothing about the panel.
    QTRY_VERIFY(edit->hasFocus());
    QTest::mouseClick(host.panel, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(edit->hasFocus());
}

// A sum bar's font is meant for the label it holds.
void TestPVOfficeButton::labelsTakeThePanelsFont() {
    Host host;
    applyPVOfficeScheme(*host.panel, PVOfficeScheme::SumBar);
    auto *label = new QLabel(u"00:00"_s, host.panel);
    // The label is given no font of its own; bold and 11 pixels come from the panel through Qt's
    // font inheritance from parent to child.
    QCOMPARE(label->font().bold(), true);
    QCOMPARE(label->font().pixelSize(), 11);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // The panel's fill colours must not leak into the palette its children inherit, so the label
    // still sees the host's background colour.
    QCOMPARE(label->palette().color(QPalette::Window), surround);
}

// Provides main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPVOfficeButton)
#include "tst_pvofficebutton.moc"
