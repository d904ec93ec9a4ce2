/*
 * Checks the arithmetic on times and dates kept as doubles, where 1.0 is a day and 0.0 is 30
 * December 1899, and on surcharges kept as German decimal text. Durations go from start and end
 * through an optional percentage to a text in hours and minutes; surcharge texts are first
 * normalised, then converted to a number. Much of the data sits at the edges where a double falls
 * just short of a full minute or day. The calendar week is checked by known dates and by a walk
 * through two centuries.
 */
#include "../TimeUnits.h"
#include "rules/EConvertError.h"
#include "rules/TimeArithmetic.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A second as a fraction of a day, the same unit as hour and minute.
constexpr double second = 1.0 / 86400;

// Gives midnight of the date as a day number; a time of day is added as a fraction, so day(2024,
// 2, 29) + 0.75 is 18:00.
double day(int y, int m, int d) {
    return valueFromDate(QDate(y, m, d));
}

} // namespace

class TestTimeArithmetic : public QObject {
    Q_OBJECT

private slots:
    void dauerText_data();
    void dauerText();
    void dauerTextOfExactSums();

    void kalenderWoche_data();
    void kalenderWoche();
    void kalenderWocheFollowsIsoRulesEveryYear();

    void dauerVonBis_data();
    void dauerVonBis();

    void aufschlagNormieren_data();
    void aufschlagNormieren();

    void aufschlagWert_data();
    void aufschlagWert();

    void mitAufschlag_data();
    void mitAufschlag();

    void datumsteile_data();
    void datumsteile();

    void monthName_data();
    void monthName();

    void valueConversions();
};

void TestTimeArithmetic::dauerText_data() {
    QTest::addColumn<double>("dauer");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << u"00:00"_s;
    QTest::newRow("7 h 5 min") << 7 * hour + 5 * minute << u"07:05"_s;
    QTest::newRow("half a day") << 0.5 << u"12:00"_s;
    QTest::newRow("one day") << 1.0 << u"24:00"_s;
    QTest::newRow("one and a half days") << 1.5 << u"36:00"_s;
    QTest::newRow("123 h 45 min") << 123 * hour + 45 * minute << u"123:45"_s;
    // Seconds are cut off, not rounded: 1:07:30 gives 01:07.
    QTest::newRow("seconds dropped") << hour + 7 * minute + 30 * second << u"01:07"_s;
    QTest::newRow("59 s dropped") << 59 * second << u"00:00"_s;
    // Far less than a millisecond short of a full day. Cutting off without rounding to
    // milliseconds first would show 23:59.
    QTest::newRow("float sum carried to the day") << 0.9999999999999996 << u"24:00"_s;
    // 0.4 ms short of a minute rounds to 60000 ms, and only then are the seconds dropped.
    QTest::newRow("just below a minute, rounded to ms") << minute - 0.0004 * second << u"00:01"_s;
    QTest::newRow("65535 h 59 min") << 65535 * hour + 59 * minute << u"65535:59"_s;
    // One hour more than an unsigned 16-bit number can hold.
    QTest::newRow("65536 h not wrapped") << 65536 * hour << u"65536:00"_s;
    QTest::newRow("a million hours") << 1'000'000 * hour + 1 * minute << u"1000000:01"_s;
    // The sign stands once in front, and hours and minutes are formed from the absolute value.
    QTest::newRow("negative") << -(hour + 30 * minute) << u"-01:30"_s;
}

void TestTimeArithmetic::dauerText() {
    QFETCH(double, dauer);
    QFETCH(QString, text);
    QCOMPARE(DauerText(dauer), text);
}

// Seconds are lost only in the text, not in the value: twice 1:07:30 is 2:15:00, while adding the
// two shown texts would give 02:14.
void TestTimeArithmetic::dauerTextOfExactSums() {
    const double entry = hour + 7 * minute + 30 * second;
    QCOMPARE(DauerText(entry), u"01:07"_s);
    QCOMPARE(DauerText(entry + entry), u"02:15"_s);

    // An hour is no exact binary fraction, so adding it 24 times may miss 1.0 by a hair; the text
    // must still be 24:00.
    double sum = 0;
    for (int i = 0; i < 24; ++i)
        sum += hour;
    QCOMPARE(DauerText(sum), u"24:00"_s);
}

void TestTimeArithmetic::kalenderWoche_data() {
    QTest::addColumn<double>("datum");
    QTest::addColumn<int>("woche");

    QTest::newRow("Fri 31.12.2004") << day(2004, 12, 31) << 53;
    QTest::newRow("Sat 01.01.2005") << day(2005, 1, 1) << 53;
    QTest::newRow("Mon 03.01.2005") << day(2005, 1, 3) << 1;
    // A week belongs to the year its Thursday lies in; here that is 1 January 2009, so the last
    // days of December are already in week 1.
    QTest::newRow("Mon 29.12.2008") << day(2008, 12, 29) << 1;
    QTest::newRow("Sun 03.01.2010") << day(2010, 1, 3) << 53;
    QTest::newRow("Mon 04.01.2010") << day(2010, 1, 4) << 1;
    QTest::newRow("Mon 30.12.2019") << day(2019, 12, 30) << 1;
    QTest::newRow("Thu 31.12.2020") << day(2020, 12, 31) << 53;
    QTest::newRow("Fri 01.01.2021") << day(2021, 1, 1) << 53;
    QTest::newRow("Mon 04.01.2021") << day(2021, 1, 4) << 1;
    QTest::newRow("Thu 01.01.2026") << day(2026, 1, 1) << 1;
    // The Thursday of this week is 29 December 2011, so the Sunday still counts as week 52 of the
    // old year.
    QTest::newRow("Sun 01.01.2012 is week 52") << day(2012, 1, 1) << 52;
    QTest::newRow("time fraction ignored") << day(2010, 1, 3) + 0.999 << 53;
    // 30 December 1899 was a Saturday in week 52, so an unset date of 0.0 gives a week number and
    // no error.
    QTest::newRow("zero date") << 0.0 << 52;
}

void TestTimeArithmetic::kalenderWoche() {
    QFETCH(double, datum);
    QFETCH(int, woche);
    QCOMPARE(KalenderWoche(datum), woche);
}

// Tests by rule instead of by table. The walk stays between 4 January and 28 December because the
// days outside it may belong to a week of the neighbouring year, where the number jumps.
void TestTimeArithmetic::kalenderWocheFollowsIsoRulesEveryYear() {
    for (int year = 1900; year <= 2100; ++year) {
        // 4 January always lies in week 1, 28 December in the year's last week.
        QCOMPARE(KalenderWoche(day(year, 1, 4)), 1);
        const int weeks = KalenderWoche(day(year, 12, 28));
        QVERIFY2(weeks == 52 || weeks == 53, qPrintable(QString::number(year)));

        // Within the year the number grows by one exactly on each Monday.
        int previous = KalenderWoche(day(year, 1, 4));
        for (QDate d(year, 1, 5); d <= QDate(year, 12, 28); d = d.addDays(1)) {
            const int week = KalenderWoche(valueFromDate(d));
            // Comparing with the day before catches a skipped week as well as a change on the
            // wrong weekday.
            QCOMPARE(week, d.dayOfWeek() == Qt::Monday ? previous + 1 : previous);
            previous = week;
        }
        QCOMPARE(previous, weeks);
    }
}

void TestTimeArithmetic::dauerVonBis_data() {
    QTest::addColumn<double>("von");
    QTest::addColumn<double>("bis");
    QTest::addColumn<double>("dauer");

    QTest::newRow("08:00-16:30") << 8 * hour << 16.5 * hour << 8.5 * hour;
    // An end before the start lies on the next day: 6 - 22 = -16 hours, plus 24 gives 8.
    QTest::newRow("22:00-06:00 across midnight") << 22 * hour << 6 * hour << 8 * hour;
    // Equal times mean no duration, not a full day.
    QTest::newRow("08:00-08:00") << 8 * hour << 8 * hour << 0.0;
    QTest::newRow("00:00-00:00") << 0.0 << 0.0 << 0.0;
    QTest::newRow("23:59-00:00") << 23 * hour + 59 * minute << 0.0 << minute;
}

void TestTimeArithmetic::dauerVonBis() {
    QFETCH(double, von);
    QFETCH(double, bis);
    QFETCH(double, dauer);
    QCOMPARE(DauerText(DauerVonBis(von, bis)), DauerText(dauer));
    // The text hides seconds, so the value is compared as well. The absolute tolerance of 1e-12
    // days, under a tenth of a microsecond, also works for an expected 0.
    QVERIFY(qAbs(DauerVonBis(von, bis) - dauer) < 1e-12);
}

// The rows show the steps: a missing leading zero and missing decimals are added, then the text is
// cut to six characters. Nothing is validated here; letters, points and signs pass through.
void TestTimeArithmetic::aufschlagNormieren_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("empty") << u""_s << u"0,00"_s;
    QTest::newRow("5") << u"5"_s << u"5,00"_s;
    QTest::newRow("5,") << u"5,"_s << u"5,00"_s;
    QTest::newRow("5,5") << u"5,5"_s << u"5,50"_s;
    QTest::newRow(",5") << u",5"_s << u"0,50"_s;
    QTest::newRow(",") << u","_s << u"0,00"_s;
    QTest::newRow("12,345 third decimal stays") << u"12,345"_s << u"12,345"_s;
    QTest::newRow("100") << u"100"_s << u"100,00"_s;
    // 1234 becomes 1234,00 and loses its last character to the cut at six.
    QTest::newRow("1234 cut") << u"1234"_s << u"1234,0"_s;
    QTest::newRow("1234,5 appended zero cut again") << u"1234,5"_s << u"1234,5"_s;
    QTest::newRow("12345, cut after 00") << u"12345,"_s << u"12345,"_s;
    // The point is no decimal sign here, so ,00 is added behind it and 12.5,00 is cut to 12.5,0.
    QTest::newRow("point from a category") << u"12.5"_s << u"12.5,0"_s;
    QTest::newRow("blanks and sign stay") << u" -5"_s << u" -5,00"_s;
    QTest::newRow("letters stay") << u"abc"_s << u"abc,00"_s;
    QTest::newRow("long without comma") << u"1234567"_s << u"123456"_s;
    QTest::newRow("long, comma cut away") << u"1234567,5"_s << u"123456"_s;
    QTest::newRow("long, nothing to append") << u"1,23456789"_s << u"1,2345"_s;
    // Decimals are counted from the first comma: two characters follow it, so nothing is added.
    QTest::newRow("two commas") << u"1,2,"_s << u"1,2,"_s;
}

void TestTimeArithmetic::aufschlagNormieren() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(AufschlagNormieren(before), after);
}

void TestTimeArithmetic::aufschlagWert_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // For rows that are not valid this is a mere filler; the test doesn't compare it.
    QTest::addColumn<double>("value");

    QTest::newRow("0,00") << u"0,00"_s << true << 0.0;
    QTest::newRow("12,5") << u"12,5"_s << true << 12.5;
    QTest::newRow("12,50") << u"12,50"_s << true << 12.5;
    QTest::newRow("100") << u"100"_s << true << 100.0;
    QTest::newRow(",5") << u",5"_s << true << 0.5;
    QTest::newRow("5,") << u"5,"_s << true << 5.0;
    // A comma without digits reads as 0, whereas an empty text is refused.
    QTest::newRow("comma alone") << u","_s << true << 0.0;
    QTest::newRow("blanks around") << u"  7,25 "_s << true << 7.25;
    QTest::newRow("plus") << u"+3"_s << true << 3.0;
    QTest::newRow("minus") << u"-2,5"_s << true << -2.5;
    QTest::newRow("exponent") << u"1,5E2"_s << true << 150.0;
    QTest::newRow("exponent negative") << u"25e-1"_s << true << 2.5;
    QTest::newRow("exponent with sign") << u"1E+1"_s << true << 10.0;

    QTest::newRow("empty") << u""_s << false << 0.0;
    QTest::newRow("blanks only") << u"   "_s << false << 0.0;
    QTest::newRow("sign only") << u"-"_s << false << 0.0;
    QTest::newRow("point") << u"12.5"_s << false << 0.0;
    // What AufschlagNormieren() makes of 12.5 is refused too, so normalising doesn't hide a wrong
    // decimal sign.
    QTest::newRow("normalised point") << u"12.5,0"_s << false << 0.0;
    QTest::newRow("two commas") << u"1,2,3"_s << false << 0.0;
    QTest::newRow("letters") << u"abc"_s << false << 0.0;
    QTest::newRow("trailing letter") << u"5x"_s << false << 0.0;
    QTest::newRow("blank inside") << u"1 2"_s << false << 0.0;
    QTest::newRow("exponent without digits") << u"5E"_s << false << 0.0;
    QTest::newRow("two signs") << u"+-5"_s << false << 0.0;
    QTest::newRow("overflow") << u"1E999"_s << false << 0.0;
    // Blanks around the number are skipped, but a tab is not.
    QTest::newRow("tab") << u"\t5"_s << false << 0.0;
}

void TestTimeArithmetic::aufschlagWert() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    try {
        const double result = AufschlagWert(text);
        // Reached only if nothing was thrown; for a row marked as not valid this is the failure,
        // and the message shows the number that came out.
        QVERIFY2(valid, qPrintable(u"accepted as %1"_s.arg(result)));
        QCOMPARE(result, value);
    } catch (const EConvertError &error) {
        QVERIFY2(!valid, error.what());
        // The message quotes the text as it was passed in, including its blanks.
        QCOMPARE(error.message(), u"'%1' ist kein gültiger Gleitkommawert"_s.arg(text));
    }
}

void TestTimeArithmetic::mitAufschlag_data() {
    QTest::addColumn<double>("dauer");
    QTest::addColumn<double>("prozent");
    QTest::addColumn<QString>("text");

    QTest::newRow("8 h + 12,5 %") << 8 * hour << 12.5 << u"09:00"_s;
    // 60 minutes times 1.125 is 67.5 minutes, and the half minute is dropped in the text.
    QTest::newRow("1 h + 12,50 %") << hour << 12.5 << u"01:07"_s;
    QTest::newRow("0 % unchanged") << 7 * hour + 13 * minute << 0.0 << u"07:13"_s;
    QTest::newRow("100 % doubles") << 10 * hour << 100.0 << u"20:00"_s;
    QTest::newRow("beyond a day") << 20 * hour << 50.0 << u"30:00"_s;
}

void TestTimeArithmetic::mitAufschlag() {
    QFETCH(double, dauer);
    QFETCH(double, prozent);
    QFETCH(QString, text);
    QCOMPARE(DauerText(MitAufschlag(dauer, prozent)), text);
    // Without a surcharge the value itself must stay the same, not only its text.
    if (prozent == 0)
        QCOMPARE(MitAufschlag(dauer, prozent), dauer);
}

void TestTimeArithmetic::datumsteile_data() {
    QTest::addColumn<double>("datum");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("jahr");
    // Counted from 1 = Sunday to 7 = Saturday, unlike QDate::dayOfWeek(), which starts with 1 =
    // Monday.
    QTest::addColumn<int>("wochentag");

    QTest::newRow("Sun 03.01.2010") << day(2010, 1, 3) << 3 << 1 << 2010 << 1;
    QTest::newRow("Mon 04.01.2010") << day(2010, 1, 4) << 4 << 1 << 2010 << 2;
    QTest::newRow("Fri 01.01.2021") << day(2021, 1, 1) << 1 << 1 << 2021 << 6;
    QTest::newRow("Sat 31.12.2022") << day(2022, 12, 31) << 31 << 12 << 2022 << 7;
    QTest::newRow("leap day with time") << day(2024, 2, 29) + 0.75 << 29 << 2 << 2024 << 5;
    // About 8.6 ms before midnight, too far away for rounding to milliseconds to reach 2 March.
    QTest::newRow("last ms of a day stays on it")
        << day(2024, 3, 1) + 0.9999999 << 1 << 3 << 2024 << 6;
    // A date of 0.0 is a real day here, Saturday, 30 December 1899.
    QTest::newRow("zero date") << 0.0 << 30 << 12 << 1899 << 7;
}

void TestTimeArithmetic::datumsteile() {
    QFETCH(double, datum);
    const TDatumsteile teile = Datumsteile(datum);
    QTEST(teile.Tag, "tag");
    QTEST(teile.Monat, "monat");
    QTEST(teile.Jahr, "jahr");
    QTEST(teile.Wochentag, "wochentag");
}

void TestTimeArithmetic::monthName_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 1 << u"Januar"_s;
    QTest::newRow("umlaut") << 3 << u"März"_s;
    QTest::newRow("last") << 12 << u"Dezember"_s;
    // Months count from 1; a number outside 1 to 12 gives an empty name instead of reading past
    // the list.
    QTest::newRow("before") << 0 << QString();
    QTest::newRow("after") << 13 << QString();
}

void TestTimeArithmetic::monthName() {
    QFETCH(int, month);
    QFETCH(QString, name);
    QCOMPARE(::monthName(month), name);
}

void TestTimeArithmetic::valueConversions() {
    QCOMPARE(valueFromDate(QDate(1899, 12, 30)), 0.0);
    QCOMPARE(valueFromDate(QDate(2006, 1, 1)), 38718.0);
    QCOMPARE(valueFromTime(QTime(12, 0)), 0.5);
    QCOMPARE(timeFromValue(0.75), QTime(18, 0));
    // The sum of fractions isn't exact, so it has to be rounded to milliseconds to come back as
    // 1:07:30.
    QCOMPARE(timeFromValue(hour + 7 * minute + 30 * second), QTime(1, 7, 30));

    // The milliseconds must survive the way into a double and back.
    const QDateTime moment(QDate(2026, 12, 20), QTime(21, 14, 5, 123));
    QCOMPARE(dateTimeFromValue(valueFromDateTime(moment)), moment);

    // A value a hair below midnight belongs to the next day once rounded to milliseconds.
    QCOMPARE(dateTimeFromValue(38718.0 - 1e-10), QDateTime(QDate(2006, 1, 1), QTime(0, 0)));

    // Before the zero date the time of day is still counted forward.
    QCOMPARE(dateTimeFromValue(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // The way back: before the zero date the time is subtracted from the day number. 29 December
    // is -1 and 6:00 is a quarter day, so the value is -1.25, not -0.75.
    QCOMPARE(valueFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

QTEST_APPLESS_MAIN(TestTimeArithmetic)
#include "tst_timearithmetic.moc"
