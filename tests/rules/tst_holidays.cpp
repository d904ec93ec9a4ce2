/*
 * Checks the holiday rules against known dates. Easter Sunday is tested by itself, then nameOf is
 * asked for single dates per state, with an empty name meaning no holiday. Many rows come in pairs
 * on either side of the year in which a state's rule begins or ends. The last two tests look at
 * whole years from ofYear: their order, their size and that each listed state has holidays.
 */
#include "rules/Holidays.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestHolidays : public QObject {
    Q_OBJECT

private slots:
    void easterSunday_data();
    void easterSunday();
    void nameOf_data();
    void nameOf();
    void yearIsSortedByDate();
    void statesAreTheSixteen();
};

void TestHolidays::easterSunday_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("expected");
    // The first two rows are the ends of the range Easter can fall in, 22 March to 25 April, where
    // a slip in the calculation's special cases shows first.
    QTest::newRow("earliest possible, 1818") << 1818 << QDate(1818, 3, 22);
    QTest::newRow("latest possible, 1943") << 1943 << QDate(1943, 4, 25);
    QTest::newRow("2000") << 2000 << QDate(2000, 4, 23);
    QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
    QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
    QTest::newRow("2038") << 2038 << QDate(2038, 4, 25);
}

void TestHolidays::easterSunday() {
    QFETCH(int, year);
    QFETCH(QDate, expected);
    QCOMPARE(Holidays::easterSunday(year), expected);
}

void TestHolidays::nameOf_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    // Without a known state even Christmas Day has no name, so nationwide holidays also depend on
    // a valid code.
    QTest::newRow("no state, no holiday") << QString() << QDate(2025, 12, 25) << QString();
    QTest::newRow("unknown state") << u"XX"_s << QDate(2025, 12, 25) << QString();
    QTest::newRow("workday") << u"BY"_s << QDate(2025, 12, 23) << QString();
    QTest::newRow("Whit Monday") << u"HH"_s << QDate(2025, 6, 9) << u"Pfingstmontag"_s;
    QTest::newRow("Easter Sunday only in Brandenburg")
        << u"BB"_s << QDate(2025, 4, 20) << u"Ostersonntag"_s;
    QTest::newRow("Easter Sunday elsewhere") << u"BE"_s << QDate(2025, 4, 20) << QString();
    QTest::newRow("Corpus Christi in Hesse") << u"HE"_s << QDate(2025, 6, 19) << u"Fronleichnam"_s;
    QTest::newRow("no Corpus Christi in Saxony") << u"SN"_s << QDate(2025, 6, 19) << QString();
    QTest::newRow("Repentance Day in Saxony")
        << u"SN"_s << QDate(2025, 11, 19) << u"Buß- und Bettag"_s;
    QTest::newRow("Repentance Day everywhere until 1994")
        << u"NW"_s << QDate(1994, 11, 16) << u"Buß- und Bettag"_s;
    QTest::newRow("no Repentance Day from 1995") << u"NW"_s << QDate(1995, 11, 22) << QString();
    // The day is the Wednesday before 23 November, so it falls between the 16th and the 22nd. This
    // row holds the upper end and the 1994 row the lower one.
    QTest::newRow("Repentance Day on the 22nd")
        << u"SN"_s << QDate(2023, 11, 22) << u"Buß- und Bettag"_s;
    // 2017 was a holiday in all states for that one year, so Bavaria has it in 2017 and loses it
    // again in 2018, while Lower Saxony keeps it.
    QTest::newRow("Reformation 2017 in Bavaria")
        << u"BY"_s << QDate(2017, 10, 31) << u"Reformationstag"_s;
    QTest::newRow("no Reformation 2018 in Bavaria") << u"BY"_s << QDate(2018, 10, 31) << QString();
    QTest::newRow("Reformation 2018 in Lower Saxony")
        << u"NI"_s << QDate(2018, 10, 31) << u"Reformationstag"_s;
    QTest::newRow("Reformation 2016 in Bremen only from 2017")
        << u"HB"_s << QDate(2016, 10, 31) << QString();
    QTest::newRow("Women's Day Berlin 2018") << u"BE"_s << QDate(2018, 3, 8) << QString();
    QTest::newRow("Women's Day Berlin 2019")
        << u"BE"_s << QDate(2019, 3, 8) << u"Internationaler Frauentag"_s;
    QTest::newRow("Women's Day Mecklenburg 2022") << u"MV"_s << QDate(2022, 3, 8) << QString();
    QTest::newRow("Women's Day Mecklenburg 2023")
        << u"MV"_s << QDate(2023, 3, 8) << u"Internationaler Frauentag"_s;
    QTest::newRow("Children's Day Thuringia 2019")
        << u"TH"_s << QDate(2019, 9, 20) << u"Weltkindertag"_s;
    QTest::newRow("Children's Day Thuringia 2018") << u"TH"_s << QDate(2018, 9, 20) << QString();
    // Bound to a single year: a rule reading "from 2020 on" would pass here but fail the 2021 row.
    QTest::newRow("Liberation Day Berlin 2020")
        << u"BE"_s << QDate(2020, 5, 8) << u"Tag der Befreiung"_s;
    QTest::newRow("no Liberation Day Berlin 2021") << u"BE"_s << QDate(2021, 5, 8) << QString();
    QTest::newRow("German Unity only from 1990") << u"BW"_s << QDate(1989, 10, 3) << QString();
}

void TestHolidays::nameOf() {
    QFETCH(QString, state);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(Holidays::nameOf(date, state), expected);
}

void TestHolidays::yearIsSortedByDate() {
    const QList<Holidays::Holiday> year = Holidays::ofYear(2025, u"BY"_s);
    // The size is compared first because constFirst and constLast need a list that is not empty; a
    // failed QCOMPARE leaves the test.
    QCOMPARE(year.size(), 12);
    QCOMPARE(year.constFirst().name, u"Neujahr"_s);
    QCOMPARE(year.constLast().name, u"2. Weihnachtstag"_s);
    // Equal dates are allowed, since two holidays can coincide, as Ascension Day and 1 May did in
    // 2008. The loop starts at 1 because each entry is compared with the one before.
    for (qsizetype i = 1; i < year.size(); ++i)
        QVERIFY2(year[i - 1].date <= year[i].date, qPrintable(year[i].name));
}

void TestHolidays::statesAreTheSixteen() {
    QCOMPARE(Holidays::states().size(), 16);
    // A state for which ofYear yields nothing fails with its code as the message.
    for (const Holidays::State &state : Holidays::states())
        QVERIFY2(!Holidays::ofYear(2025, state.code).isEmpty(), qPrintable(state.code));
}

QTEST_GUILESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
