/*
 * Checks how text is broken into lines for a given font and width. The table in lines_data() fixes
 * the rules for blanks, line breaks and wrapping, and lines() holds wrappedLines() and lineCount()
 * to the same answer for each row. countsTheLines() adds what a table cannot express well: words
 * too long for a line and devices of different resolution. Widths are derived from measured text,
 * so the results do not hang on the exact font installed.
 */
#include "reports/LineWrap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLineWrap : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs lines() once for each row that lines_data() adds.
    void lines_data();
    void lines();
    void countsTheLines();
};

namespace {

QFont font() {
    QFont font(u"Arial"_s);
    font.setPixelSize(12);
    return font;
}

// Wide enough for "Anreise Workshop", not for "Anreise Workshop Abreise".
double twoWordsWide() {
    // Halfway between the two measured widths: if they were 100 and 150 pixels, the line would be
    // 125 wide.
    const QFontMetricsF metrics(font());
    return (metrics.horizontalAdvance(u"Anreise Workshop"_s) +
            metrics.horizontalAdvance(u"Anreise Workshop Abreise"_s)) /
           2;
}

} // namespace

void TestLineWrap::lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width"); // 0: two words wide
    QTest::addColumn<QStringList>("lines");

    // An empty text has no line at all, whereas a single blank makes one line, whose blank is
    // dropped.
    QTest::newRow("empty") << QString() << 0.0 << QStringList();
    QTest::newRow("one word") << u"Kurz"_s << 0.0 << QStringList{u"Kurz"_s};
    QTest::newRow("blank only") << u" "_s << 0.0 << QStringList{QString()};
    QTest::newRow("wraps at the width")
        << u"Anreise Workshop Abreise"_s << 0.0 << QStringList{u"Anreise Workshop"_s, u"Abreise"_s};
    // \n, \r\n and \r each count as one break, so three breaks give four lines.
    QTest::newRow("line breaks") << u"Anreise\nWorkshop\r\nAbreise\rEnde"_s << 0.0
                                 << QStringList{u"Anreise"_s, u"Workshop"_s, u"Abreise"_s,
                                                u"Ende"_s};
    QTest::newRow("empty middle line counts")
        << u"Eins\n\nDrei"_s << 0.0 << QStringList{u"Eins"_s, QString(), u"Drei"_s};
    QTest::newRow("line break at the end opens no line")
        << u"Eins\nZwei\n"_s << 0.0 << QStringList{u"Eins"_s, u"Zwei"_s};
    // A break ends a line rather than opening one: one break alone makes one empty line, two make
    // two.
    QTest::newRow("a line break alone") << u"\n"_s << 0.0 << QStringList{QString()};
    QTest::newRow("two line breaks") << u"\n\n"_s << 0.0 << QStringList{QString(), QString()};
    QTest::newRow("line breaks and wrapping")
        << u"Anreise Workshop Abreise\nEnde"_s << 0.0
        << QStringList{u"Anreise Workshop"_s, u"Abreise"_s, u"Ende"_s};
    // A negative width is passed on as it stands; only 0 is replaced in lines().
    QTest::newRow("no width wraps at line breaks only")
        << u"Anreise Workshop Abreise\nEnde"_s << -1.0
        << QStringList{u"Anreise Workshop Abreise"_s, u"Ende"_s};
}

void TestLineWrap::lines() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QStringList, lines);

    const double lineWidth = width == 0 ? twoWordsWide() : width;
    QCOMPARE(wrappedLines(text, font(), lineWidth), lines);
    QCOMPARE(lineCount(text, font(), lineWidth), lines.size());
}

// A word wider than a line is parted inside; a wider line takes it whole, and a device of
// another resolution wraps as its pixels say.
void TestLineWrap::countsTheLines() {
    const QString word = u"Donaudampfschifffahrtsgesellschaftskapitän"_s;
    const QFontMetricsF metrics(font());
    const double wordWidth = metrics.horizontalAdvance(word);
    // Two pixels of slack, so that rounding in the measurement cannot force a break.
    QCOMPARE(lineCount(word, font(), wordWidth + 2), 1);
    // Two lines hold at most 2 / 2.5 = 80 percent of the word, three have room for 120 percent.
    QCOMPARE(lineCount(word, font(), wordWidth / 2.5), 3);
    const QStringList parts = wrappedLines(word, font(), wordWidth / 2.5);
    // Joined again, the parts give the word itself: parting adds no hyphen and loses no letter.
    QCOMPARE(parts.join(QString()), word);
    for (const QString &part : parts)
        QVERIFY(metrics.horizontalAdvance(part) <= wordWidth / 2.5);

    // The same width in pixels of a device with twice the resolution is half as wide.
    const QImage coarse(10, 10, QImage::Format_RGB32);
    QImage fine(10, 10, QImage::Format_RGB32);
    fine.setDotsPerMeterX(2 * coarse.dotsPerMeterX());
    fine.setDotsPerMeterY(2 * coarse.dotsPerMeterY());
    // A size in points grows in pixels with the resolution. With the pixel size that font() sets,
    // the word would be equally wide on both images and the comparison would show nothing.
    QFont sized = font();
    sized.setPointSize(10);
    const double width = QFontMetricsF(sized, &coarse).horizontalAdvance(word) + 2;
    QCOMPARE(lineCount(word, sized, width, &coarse), 1);
    QVERIFY(lineCount(word, sized, width, &fine) >= 2);
}

QTEST_MAIN(TestLineWrap)
#include "tst_linewrap.moc"
