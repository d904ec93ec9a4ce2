/*
 * Checks two separate answers about a typed date or time: which value it has, and whether its form
 * is complete. Both are compared for each row, because a text can be complete without having a
 * value, like 31.02.2027, or have a value without being complete, like 915. Times are parsed
 * twice, as a plain time and as the end of a day, where 24:00 is allowed.
 */
#include "rules/TypedDateTime.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Whole dates and times typed the German way; what no calendar or clock has is no value,
// never a neighbouring one.
class TestTypedDateTime : public QObject {
    Q_OBJECT

private slots:
    void dates_data();
    void dates();
    void times_data();
    void times();
};

void TestTypedDateTime::dates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected"); // invalid: no value
    QTest::addColumn<bool>("whole");
    QTest::newRow("short") << u"4.1.2027"_s << QDate(2027, 1, 4) << true;
    QTest::newRow("two digits") << u"04.01.2027"_s << QDate(2027, 1, 4) << true;
    // Eight digits without points are split as day, month and year: 04, 01, 2027.
    QTest::newRow("digits only") << u"04012027"_s << QDate(2027, 1, 4) << true;
    QTest::newRow("leap day") << u"29.02.2028"_s << QDate(2028, 2, 29) << true;
    // All parts are there, so the form is whole, but 2027 is no leap year and the result is no
    // value.
    QTest::newRow("no leap day") << u"29.02.2027"_s << QDate() << true;
    QTest::newRow("31 February") << u"31.02.2027"_s << QDate() << true;
    QTest::newRow("month 13") << u"01.13.2027"_s << QDate() << true;
    QTest::newRow("day 0") << u"0.1.2027"_s << QDate() << true;
    QTest::newRow("year 0") << u"21.01.0000"_s << QDate() << true;
    QTest::newRow("no year") << u"4.1."_s << QDate() << false;
    // A two-digit year is not completed to a century; the text counts as unfinished.
    QTest::newRow("short year") << u"4.1.27"_s << QDate() << false;
    QTest::newRow("three-digit day") << u"104.1.2027"_s << QDate() << false;
    QTest::newRow("letters") << u"4.Jan.2027"_s << QDate() << false;
    QTest::newRow("empty") << QString() << QDate() << false;
}

void TestTypedDateTime::dates() {
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    // A missing value is turned into an invalid QDate, so one comparison covers both kinds of row.
    QCOMPARE(parseTypedDate(typed).value_or(QDate()), expected);
    QTEST(isWholeTypedDate(typed), "whole");
}

void TestTypedDateTime::times_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("expected"); // invalid: no value
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QTime>("asEnd"); // where 24:00 ends the day
    QTest::newRow("H:mm") << u"9:15"_s << QTime(9, 15) << true << QTime(9, 15);
    QTest::newRow("HH:mm") << u"09:15"_s << QTime(9, 15) << true << QTime(9, 15);
    QTest::newRow("HHmm") << u"0915"_s << QTime(9, 15) << true << QTime(9, 15);
    // Three digits are read as hour and two minutes, yet the form isn't whole: four digits are.
    QTest::newRow("Hmm") << u"915"_s << QTime(9, 15) << false << QTime(9, 15);
    QTest::newRow("hour") << u"17"_s << QTime(17, 0) << false << QTime(17, 0);
    QTest::newRow("midnight") << u"0:00"_s << QTime(0, 0) << true << QTime(0, 0);
    QTest::newRow("last minute") << u"23:59"_s << QTime(23, 59) << true << QTime(23, 59);
    // As a plain time there is no 24:00; as the end of a day it gives 0:00.
    QTest::newRow("24:00") << u"24:00"_s << QTime() << true << QTime(0, 0);
    QTest::newRow("25:70") << u"25:70"_s << QTime() << true << QTime();
    QTest::newRow("minute 60") << u"10:60"_s << QTime() << true << QTime();
    QTest::newRow("2570") << u"2570"_s << QTime() << true << QTime();
    // Not read as 9:05 or 9:50; minutes need two digits.
    QTest::newRow("one-digit minutes") << u"9:5"_s << QTime() << false << QTime();
    QTest::newRow("five digits") << u"09155"_s << QTime() << false << QTime();
    QTest::newRow("2400") << u"2400"_s << QTime() << true << QTime(0, 0);
    QTest::newRow("24 as a full hour") << u"24"_s << QTime() << false << QTime(0, 0);
    // Only the full hour ends a day, so a minute later has no value in either reading.
    QTest::newRow("24:01") << u"24:01"_s << QTime() << true << QTime();
    QTest::newRow("24:60") << u"24:60"_s << QTime() << true << QTime();
    QTest::newRow("empty") << QString() << QTime() << false << QTime();
}

void TestTypedDateTime::times() {
    QFETCH(QString, typed);
    QFETCH(QTime, expected);
    QCOMPARE(parseTypedTime(typed).value_or(QTime()), expected);
    QTEST(isWholeTypedTime(typed), "whole");
    // The same text again, now with 24:00 allowed; for other times the result must not change.
    QTEST(parseTypedTime(typed, DayEnd::Midnight).value_or(QTime()), "asEnd");
}

QTEST_APPLESS_MAIN(TestTypedDateTime)
#include "tst_typeddatetime.moc"
