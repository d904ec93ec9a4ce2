/*
 * Checks how a shift's minutes are divided into five pay bands, two for night work and three for
 * Sundays and holidays, and what part of the pay is tax-free. Fixed tables cover split, shiftOf
 * and taxFreeCents. A slow second calculation, walk with dayRate, judges each minute by itself and
 * is compared with sumPeriod over a year of random shifts. Both sides take their holidays from the
 * same Holidays rules, so an error there does not show up here.
 */
#include "rules/Holidays.h"
#include "rules/PayrollBands.h"
#include "rules/TimeArithmetic.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using PayrollBands::Minutes;
using PayrollBands::Shift;

// Lets Minutes pass through addColumn and QFETCH, which handle values by meta type. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Minutes)

namespace {

constexpr int hour = 60;

// Arguments follow the band order: night 25 %, night 40 %, Sunday 50 %, holiday 125 %, holiday 150
// %. The cast cuts off fractions, so pass hours that give whole minutes, as 5.5 gives 330.
Minutes hours(double n25, double n40, double s50, double h125, double h150) {
    return {qint64(n25 * hour), qint64(n40 * hour), qint64(s50 * hour), qint64(h125 * hour),
            qint64(h150 * hour)};
}

// Makes a failed comparison readable: four hours in each night band print as 240/240/0/0/0.
QByteArray text(const Minutes &m) {
    return QByteArray::number(m[0]) + '/' + QByteArray::number(m[1]) + '/' +
           QByteArray::number(m[2]) + '/' + QByteArray::number(m[3]) + '/' +
           QByteArray::number(m[4]);
}

// The rules read minute by minute, apart from the program's pieces: the Sunday or holiday
// rate in percent of one moment, 0 for none.
int dayRate(QDate date, int minuteOfDay, const QString &state) {
    // Remembers the answer per state and date across calls, because the minute walk asks for the
    // same day up to 1440 times per shift.
    static QHash<QString, bool> holiday;
    const QString key = state + date.toString(Qt::ISODate);
    if (!holiday.contains(key))
        holiday.insert(key, !Holidays::nameOf(date, state).isEmpty());
    const bool afterTwo = minuteOfDay >= 14 * 60;
    const QString md = date.toString(u"MM-dd"_s);
    // These dates go by the calendar alone, whatever the state. They are tested before the holiday
    // lookup, which would otherwise give 25 December only 125.
    if (md == u"12-25"_s || md == u"12-26"_s || md == u"05-01"_s || (md == u"12-24"_s && afterTwo))
        return 150;
    // New Year's Eve counts from 14:00 and also needs no state. Returning here keeps a holiday on
    // a Sunday from getting the Sunday rate as well.
    if (holiday.value(key) || (md == u"12-31"_s && afterTwo))
        return 125;
    return date.dayOfWeek() == 7 ? 50 : 0;
}

// Counts each minute of the shift into at most one night band and at most one Sunday or holiday
// band. The two groups are independent, so a minute on a Sunday night counts in both.
Minutes walk(const Shift &shift, const QString &state) {
    Minutes minutes{};
    for (int i = 0; i < shift.length; ++i) {
        // Minutes run on past midnight: a shift from 22:00 for eight hours goes from 1320 to 1799,
        // and 1799 becomes 5:59 of the next day.
        const int m = shift.start + i;
        const QDate date = shift.day.addDays(m / 1440);
        const int t = m % 1440;
        const bool pastMidnight = m >= 1440;
        // Night is 20:00 to 6:00. The 40 % band needs a shift that began the day before and a time
        // before 4:00; one starting at 0:30 stays at 25 %.
        if (t >= 20 * 60 || t < 6 * 60)
            ++minutes[pastMidnight && t < 4 * 60 ? 1 : 0];
        int rate = dayRate(date, t, state);
        // Until 4:00 the starting day's rate lives on if it is higher than the new day's own.
        // 23:59 is asked so that 24 and 31 December count as after 14:00, even if the shift began
        // earlier.
        if (pastMidnight && t < 4 * 60)
            rate = std::max(rate, dayRate(shift.day, 23 * 60 + 59, state));
        if (rate == 50)
            ++minutes[2];
        else if (rate == 125)
            ++minutes[3];
        else if (rate == 150)
            ++minutes[4];
    }
    return minutes;
}

} // namespace

class TestPayrollBands : public QObject {
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void shiftOf_data();
    void shiftOf();
    void taxFreeCents_data();
    void taxFreeCents();
    void yearOfShiftsAgreesWithMinuteWalk();
};

void TestPayrollBands::split_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("startHour");
    QTest::addColumn<int>("startMinute");
    QTest::addColumn<int>("lengthMinutes");
    QTest::addColumn<QString>("state");
    QTest::addColumn<Minutes>("expected");
    const QDate tuesday(2026, 12, 1);
    // Two hours before midnight and two from 4:00 to 6:00 give four at 25 %; midnight to 4:00
    // gives four at 40 %.
    QTest::newRow("weekday night 22:00-6:00")
        << tuesday << 22 << 0 << 8 * hour << u"BY"_s << hours(4, 4, 0, 0, 0);
    QTest::newRow("weekday night from 0:30, no 40 %")
        << tuesday << 0 << 30 << 330 << u"BY"_s << hours(5.5, 0, 0, 0, 0);
    QTest::newRow("from 0:00 on a Monday after a Sunday, no Sunday")
        << QDate(2026, 11, 30) << 0 << 0 << 6 * hour << u"BY"_s << hours(6, 0, 0, 0, 0);
    QTest::newRow("day shift") << tuesday << 8 << 0 << 8 * hour << u"BY"_s << hours(0, 0, 0, 0, 0);
    QTest::newRow("nothing worked") << tuesday << 22 << 0 << 0 << u"BY"_s << hours(0, 0, 0, 0, 0);
    QTest::newRow("Saturday night into Sunday")
        << QDate(2026, 11, 28) << 22 << 0 << 8 * hour << u"BY"_s << hours(4, 4, 6, 0, 0);
    // The 25 % band gets 20:00 to 24:00 and 4:00 to 6:00, six hours. The Sunday band gets four
    // hours on Sunday and the four up to 4:00 on Monday.
    QTest::newRow("Sunday night into Monday, Monday 0-4 as Sunday")
        << QDate(2026, 11, 29) << 20 << 0 << 10 * hour << u"BY"_s << hours(6, 4, 8, 0, 0);
    QTest::newRow("Sunday 18:00-2:00")
        << QDate(2026, 11, 29) << 18 << 0 << 8 * hour << QString() << hours(4, 2, 8, 0, 0);
    QTest::newRow("24 December 12:00-22:00")
        << QDate(2026, 12, 24) << 12 << 0 << 10 * hour << u"BY"_s << hours(2, 0, 0, 0, 8);
    // The hour before 14:00 earns nothing extra; ten hours to midnight and one after it make
    // eleven at 125 %.
    QTest::newRow("31 December 13:00-1:00")
        << QDate(2026, 12, 31) << 13 << 0 << 12 * hour << u"BY"_s << hours(4, 1, 0, 11, 0);
    // New Year is no holiday without a state; its first hour is New Year's Eve's night.
    QTest::newRow("31 December 13:00-1:00 without a state")
        << QDate(2026, 12, 31) << 13 << 0 << 12 * hour << QString() << hours(4, 1, 0, 11, 0);
    // Two hours on the 26th and four carried into Sunday make six at 150 %. From 4:00 the Sunday's
    // own 50 % applies for the last two.
    QTest::newRow("26 December into a Sunday keeps 150 % until 4:00")
        << QDate(2026, 12, 26) << 22 << 0 << 8 * hour << u"NW"_s << hours(4, 4, 2, 0, 6);
    QTest::newRow("1 May on a Sunday")
        << QDate(2022, 5, 1) << 8 << 0 << 8 * hour << u"BE"_s << hours(0, 0, 0, 0, 8);
    QTest::newRow("Sunday holiday counts only as holiday")
        << QDate(2027, 10, 3) << 10 << 0 << 8 * hour << u"HE"_s << hours(0, 0, 0, 8, 0);
    QTest::newRow("Corpus Christi in Bavaria")
        << QDate(2025, 6, 19) << 8 << 0 << 8 * hour << u"BY"_s << hours(0, 0, 0, 8, 0);
    QTest::newRow("Corpus Christi is no holiday in Berlin")
        << QDate(2025, 6, 19) << 8 << 0 << 8 * hour << u"BE"_s << hours(0, 0, 0, 0, 0);
    QTest::newRow("no state, no holidays")
        << QDate(2025, 6, 19) << 8 << 0 << 8 * hour << QString() << hours(0, 0, 0, 0, 0);
    QTest::newRow("holiday night into a workday")
        << QDate(2025, 6, 19) << 22 << 0 << 8 * hour << u"BY"_s << hours(4, 4, 0, 6, 0);
    // The clocks go forward and back in these nights; the hours are those from Von to Bis.
    QTest::newRow("night the clocks go forward")
        << QDate(2026, 3, 28) << 22 << 0 << 8 * hour << u"BY"_s << hours(4, 4, 6, 0, 0);
    QTest::newRow("night the clocks go back")
        << QDate(2026, 10, 24) << 22 << 0 << 8 * hour << u"BY"_s << hours(4, 4, 6, 0, 0);
}

void TestPayrollBands::split() {
    QFETCH(QDate, day);
    QFETCH(int, startHour);
    QFETCH(int, startMinute);
    QFETCH(int, lengthMinutes);
    QFETCH(QString, state);
    QFETCH(Minutes, expected);
    const Shift shift{day, startHour * 60 + startMinute, lengthMinutes};
    // Holidays are fetched for two years because a shift starting on 31 December ends in the next
    // one.
    const Minutes actual =
        PayrollBands::split(shift, PayrollBands::holidaysOf(state, day.year(), day.year() + 1));
    QCOMPARE(text(actual), text(expected));
}

void TestPayrollBands::shiftOf_data() {
    QTest::addColumn<QTime>("von");
    QTest::addColumn<QTime>("bis");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("day") << QTime(8, 0) << QTime(16, 30) << 480 << 510;
    // An end before the start means the next day: 360 - 1320 + 1440 = 480. Equal times give 0, not
    // a full day.
    QTest::newRow("across midnight") << QTime(22, 0) << QTime(6, 0) << 1320 << 480;
    QTest::newRow("same time, nothing") << QTime(9, 0) << QTime(9, 0) << 540 << 0;
    QTest::newRow("to midnight") << QTime(20, 0) << QTime(0, 0) << 1200 << 240;
    // Each time is rounded before subtracting. The raw span is 480 minutes and 40 seconds, which
    // would round to 481.
    QTest::newRow("seconds to the nearest minute")
        << QTime(21, 59, 40) << QTime(6, 0, 20) << 1320 << 480;
}

void TestPayrollBands::shiftOf() {
    QFETCH(QTime, von);
    QFETCH(QTime, bis);
    QFETCH(int, start);
    QFETCH(int, length);
    const double datum = valueFromDate(QDate(2026, 12, 21));
    const Shift shift = PayrollBands::shiftOf(datum, valueFromTime(von), valueFromTime(bis));
    QCOMPARE(shift.day, QDate(2026, 12, 21));
    QCOMPARE(shift.start, start);
    QCOMPARE(shift.length, length);
}

void TestPayrollBands::taxFreeCents_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("wageCents");
    QTest::addColumn<qint64>("expected");
    // The wage is in cents per hour: 60 minutes at 2000 cents, times 25 %, is 500.
    QTest::newRow("25 % of an hour at 20 €")
        << int(PayrollBands::Night25) << qint64(60) << qint64(2000) << qint64(500);
    // The hourly wage is capped at 5000 cents: 1.5 × 5000 × 1.5 = 11250, where the full wage would
    // give 13500.
    QTest::newRow("150 % of 1:30 at 60 €, counted at 50 €")
        << int(PayrollBands::Holiday150) << qint64(90) << qint64(6000) << qint64(11250);
    // 1999 / 60 × 0.4 is about 13.3, so it rounds down to 13; the next row is exactly 2.5 and
    // rounds up to 3.
    QTest::newRow("40 % of a minute at 19,99 €")
        << int(PayrollBands::Night40) << qint64(1) << qint64(1999) << qint64(13);
    QTest::newRow("half a cent rounds up")
        << int(PayrollBands::Night25) << qint64(1) << qint64(600) << qint64(3);
    QTest::newRow("125 % of 100 hours at 50 €")
        << int(PayrollBands::Holiday125) << qint64(6000) << qint64(5000) << qint64(625000);
    QTest::newRow("no wage") << int(PayrollBands::Sunday50) << qint64(600) << qint64(0)
                             << qint64(0);
}

void TestPayrollBands::taxFreeCents() {
    QFETCH(int, band);
    QFETCH(qint64, minutes);
    QFETCH(qint64, wageCents);
    QFETCH(qint64, expected);
    // The band travels through the table as an int and is turned back into the enum here.
    QCOMPARE(PayrollBands::taxFreeCents(PayrollBands::Band(band), minutes, wageCents), expected);
}

// Shifts of every length at every start over a year that has every special day, in states with
// different holidays: each split and the period's sum against the minute walk.
void TestPayrollBands::yearOfShiftsAgreesWithMinuteWalk() {
    // The fixed seed gives the same shifts on each run, so a failure can be repeated. Values in a
    // braced list are evaluated left to right, which also fixes which draw becomes the start and
    // which the length.
    QRandomGenerator random(3);
    for (const QString &state : {QString(), u"BY"_s, u"BE"_s, u"SN"_s}) {
        std::vector<Shift> shifts;
        for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1))
            for (int i = 0; i < 3; ++i)
                shifts.push_back(
                    {day, int(random.bounded(1440)), int(random.bounded(i == 0 ? 1440 : 720))});
        // Starts and ends right at the rules' own minutes.
        for (const int start : {0, 240, 359, 360, 840, 1199, 1200, 1439})
            for (const int length : {1, 240, 600, 1439})
                shifts.push_back({QDate(2026, 12, 24), start, length});
        const PayrollBands::Period period = PayrollBands::sumPeriod(shifts, state);
        // Results are matched to shifts by index below, so the counts have to agree before the
        // loop reads them.
        QCOMPARE(period.shifts.size(), shifts.size());
        Minutes walked{};
        for (size_t i = 0; i < shifts.size(); ++i) {
            const Minutes expected = walk(shifts[i], state);
            PayrollBands::add(walked, expected);
            const Shift &s = shifts[i];
            QVERIFY2(period.shifts[i] == expected,
                     qPrintable(u"%1 %2 %3 %4: %5 instead of %6"_s.arg(
                         state, s.day.toString(Qt::ISODate), QString::number(s.start),
                         QString::number(s.length), QString::fromLatin1(text(period.shifts[i])),
                         QString::fromLatin1(text(expected)))));
        }
        // The total is compared with the walk's own sum, so a shift left out or added twice fails
        // even when each single split is right.
        QCOMPARE(text(period.total), text(walked));
    }
}

QTEST_GUILESS_MAIN(TestPayrollBands)
#include "tst_payrollbands.moc"
