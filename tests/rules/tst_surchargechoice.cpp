/*
 * Checks which surcharge a date gets when several could apply. A category's own surcharge comes
 * first, then the holiday rate if the state has a holiday that day, then the rate of the weekday.
 * The rows share one set of rules, so state, date and category alone decide the result.
 */
#include "rules/SurchargeChoice.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestSurchargeChoice : public QObject {
    Q_OBJECT

private slots:
    void chosenSurcharge_data();
    void chosenSurcharge();
};

void TestSurchargeChoice::chosenSurcharge_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("expected");
    QTest::newRow("weekday") << u"BY"_s << QDate(2025, 12, 23) << QString() << u"2,00"_s;
    QTest::newRow("Sunday") << u"BY"_s << QDate(2025, 12, 21) << QString() << u"50,00"_s;
    QTest::newRow("holiday") << u"BY"_s << QDate(2025, 12, 25) << QString() << u"125,00"_s;
    QTest::newRow("holiday on a Sunday")
        << u"BY"_s << QDate(2022, 12, 25) << QString() << u"125,00"_s;
    // 31 October is a holiday in some states but not in BY, so the Friday rate of 5,00 applies.
    QTest::newRow("holiday of another state")
        << u"BY"_s << QDate(2025, 10, 31) << QString() << u"5,00"_s;
    QTest::newRow("no state, no holidays")
        << QString() << QDate(2025, 12, 25) << QString() << u"4,00"_s;
    QTest::newRow("category wins on a holiday")
        << u"BY"_s << QDate(2025, 12, 25) << u"10,00"_s << u"10,00"_s;
    QTest::newRow("category wins on a weekday")
        << u"BY"_s << QDate(2025, 12, 23) << u"10,00"_s << u"10,00"_s;
}

void TestSurchargeChoice::chosenSurcharge() {
    QFETCH(QString, state);
    QFETCH(QDate, date);
    QFETCH(QString, category);
    QFETCH(QString, expected);
    // Weekday rates count from 1 = Sunday and slot 0 stays empty: Tuesday, 23 December 2025, reads
    // slot 3 and gives 2,00. The amounts differ, so a wrong slot shows up.
    const SurchargeRules rules{
        {QString(), u"50,00"_s, u"1,00"_s, u"2,00"_s, u"3,00"_s, u"4,00"_s, u"5,00"_s, u"25,00"_s},
        state,
        u"125,00"_s};
    QCOMPARE(::chosenSurcharge(rules, date, category), expected);
}

QTEST_GUILESS_MAIN(TestSurchargeChoice)
#include "tst_surchargechoice.moc"
