/*
 * Checks that a message box passed to fitWidthToTitle before it is shown ends up wider than its
 * title text. The _data slot supplies the titles, and Qt Test runs the slot of the same name once
 * for each row.
 */
#include "widgets/TitleWidth.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

using namespace Qt::StringLiterals;

// A message box with a short text is as wide as its title bar needs.
class TestTitleWidth : public QObject {
    Q_OBJECT

private slots:
    void shortTextKeepsTheTitleWhole_data();
    void shortTextKeepsTheTitleWhole();
};

void TestTitleWidth::shortTextKeepsTheTitleWhole_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("Information") << u"Information"_s;
    QTest::newRow("Bestätigen") << u"Bestätigen"_s;
    // With a null title the sum below still counts the separator, so the box must beat slightly
    // more than the bare name.
    QTest::newRow("the program's name alone") << QString();
}

void TestTitleWidth::shortTextKeepsTheTitleWhole() {
    QFETCH(QString, title);
    QApplication::setApplicationDisplayName(u"Stundix Light"_s);
    QMessageBox box(QMessageBox::Information, title, u"OK?"_s, QMessageBox::Ok);
    fitWidthToTitle(box);
    box.show();
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    // pointSizeF() is -1 for a font sized in pixels; the floor of 11 gives that one a usable size
    // too.
    font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
    const int needed = QFontMetrics(font).horizontalAdvance(title + u" — "_s + u"Stundix Light"_s);
    QVERIFY2(box.width() > needed, qPrintable(u"%1 <= %2"_s.arg(box.width()).arg(needed)));
    // The text itself keeps its place at the top.
    QCOMPARE(box.text(), u"OK?"_s);
}

QTEST_MAIN(TestTitleWidth)
#include "tst_titlewidth.moc"
