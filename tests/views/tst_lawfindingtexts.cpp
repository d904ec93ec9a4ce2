/*
 * Pins the German wording of working time findings: the seven text parts of a finding are compared
 * in one go with a row of expected strings. texts_data() pairs a Finding with the day of the entry
 * being looked at, and texts() puts both through the functions of LawFindingTexts. Nothing but
 * plain values goes in and plain strings come out, so there is no database, no widget and no
 * shared state, and the rows do not depend on each other.
 */
#include "views/LawFindingTexts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using WorkingTimeLaw::Finding;
using WorkingTimeLaw::Rule;

// Makes Finding known to Qt's meta-type system so that it can be a column of the data table. The
// macro specialises a Qt template and therefore has to stay outside any namespace.
Q_DECLARE_METATYPE(Finding)

class TestLawFindingTexts : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs the private slots and pairs them by name: texts() is called once for each row
    // that texts_data() adds, so the suffix _data must be kept when either is renamed.
    void texts_data();
    void texts();
};

// The figure and the limit of a Finding are minutes for working hours, breaks and rest: 615 is
// 10:15 and 600 is 10:00. For the Sunday rule they are numbers of Sundays, and for the replacement
// rules the limit is a number of days.
void TestLawFindingTexts::texts_data() {
    QTest::addColumn<Finding>("finding");
    QTest::addColumn<QDate>("entryDay");
    QTest::addColumn<QStringList>("expected"); // when, paragraph, rule, figure, limit, sentence
    const QDate monday(2027, 3, 1);
    const QDate sunday(2027, 3, 7);
    QTest::newRow("daily maximum")
        << Finding{monday, Rule::DailyMaximum, 615, 600} << monday
        << QStringList{u"Mo 01.03.2027"_s,   u"§ 3"_s,
                       u"Arbeit am Tag"_s,   u"10:15"_s,
                       u"höchstens 10:00"_s, u"10:15 Stunden am Tag — mehr als 10 (§ 3)"_s};
    QTest::newRow("breaks") << Finding{monday, Rule::Breaks, 30, 45} << monday
                            << QStringList{u"Mo 01.03.2027"_s,
                                           u"§ 4"_s,
                                           u"Pausen"_s,
                                           u"0:30"_s,
                                           u"mindestens 0:45"_s,
                                           u"Pausen 0:30 — weniger als 45 Minuten (§ 4)"_s};
    QTest::newRow("stretch") << Finding{monday, Rule::Stretch, 390, 360} << monday
                             << QStringList{u"Mo 01.03.2027"_s,
                                            u"§ 4"_s,
                                            u"Arbeit ohne Pause"_s,
                                            u"6:30"_s,
                                            u"höchstens 6:00"_s,
                                            u"6:30 Stunden ohne Pause — mehr als 6 (§ 4)"_s};
    QTest::newRow("rest") << Finding{monday, Rule::Rest, 570, 660} << monday
                          << QStringList{u"Mo 01.03.2027"_s,
                                         u"§ 5"_s,
                                         u"Ruhezeit"_s,
                                         u"9:30"_s,
                                         u"mindestens 11:00"_s,
                                         u"Ruhezeit 9:30 — weniger als 11 Stunden (§ 5)"_s};
    // The finding falls on the day after entryDay, so the sentence has to name the day the rest
    // comes before, "vor dem 02.03.". The row above has both on the same Monday and expects no
    // date there.
    QTest::newRow("rest before the next day, shortened")
        << Finding{monday.addDays(1), Rule::Rest, 480, 600} << monday
        << QStringList{u"Di 02.03.2027"_s,
                       u"§ 5"_s,
                       u"Ruhezeit"_s,
                       u"8:00"_s,
                       u"mindestens 10:00"_s,
                       u"Ruhezeit 8:00 vor dem 02.03. — weniger als 10 Stunden (§ 5)"_s};
    // 69121 minutes in 24 weeks: 2880,04 a week, shown rounded up so it is above 48:00.
    QTest::newRow("average of 24 weeks")
        << Finding{sunday, Rule::WeeklyAverage, 69121, 69120} << monday
        << QStringList{u"KW 9 (01.03.–07.03.2027)"_s,
                       u"§ 3"_s,
                       u"Durchschnitt in 24 Wochen"_s,
                       u"48:01 je Woche"_s,
                       u"höchstens 48:00 je Woche"_s,
                       u"Im Schnitt 48:01 Stunden je Woche in 24 Wochen — mehr als 48 (§ 3)"_s};
    QTest::newRow("free Sundays")
        << Finding{sunday, Rule::FreeSundays, 14, 15} << sunday
        << QStringList{u"So 07.03.2027"_s,
                       u"§ 11"_s,
                       u"Freie Sonntage im Jahr"_s,
                       u"14"_s,
                       u"mindestens 15"_s,
                       u"14 freie Sonntage im Jahr 2027 — weniger als 15 (§ 11)"_s};
    QTest::newRow("Sunday without a free weekday")
        << Finding{sunday, Rule::SundayReplacement, 0, 14} << sunday
        << QStringList{u"So 07.03.2027"_s,
                       u"§ 11"_s,
                       u"Ersatzruhetag für den Sonntag"_s,
                       u"kein freier Werktag"_s,
                       u"innerhalb von 14 Tagen"_s,
                       u"Sonntagsarbeit ohne freien Werktag innerhalb von 14 Tagen (§ 11)"_s};
    // The limit of 56 days is worded as 8 weeks, while the 14 of the Sunday rule stays in days.
    QTest::newRow("holiday without a free weekday")
        << Finding{QDate(2027, 5, 6), Rule::HolidayReplacement, 0, 56} << QDate(2027, 5, 6)
        << QStringList{u"Do 06.05.2027"_s,
                       u"§ 11"_s,
                       u"Ersatzruhetag für den Feiertag"_s,
                       u"kein freier Werktag"_s,
                       u"innerhalb von 8 Wochen"_s,
                       u"Feiertagsarbeit ohne freien Werktag innerhalb von 8 Wochen (§ 11)"_s};
    // 1439 is the last minute count below 24 hours: 23 × 60 + 59.
    QTest::newRow("nearly a whole day")
        << Finding{monday, Rule::DailyMaximum, 1439, 600} << monday
        << QStringList{u"Mo 01.03.2027"_s,   u"§ 3"_s,
                       u"Arbeit am Tag"_s,   u"23:59"_s,
                       u"höchstens 10:00"_s, u"23:59 Stunden am Tag — mehr als 10 (§ 3)"_s};
}

void TestLawFindingTexts::texts() {
    QFETCH(Finding, finding);
    QFETCH(QDate, entryDay);
    QFETCH(QStringList, expected);
    // The order must match the order of the strings in the rows, since the lists are compared by
    // position. paragraph() and rule() need just the rule, and entryDay matters to the sentence
    // alone.
    const QStringList got{
        LawFindingTexts::when(finding),      LawFindingTexts::paragraph(finding.rule),
        LawFindingTexts::rule(finding.rule), LawFindingTexts::figure(finding),
        LawFindingTexts::limit(finding),     LawFindingTexts::sentence(finding, entryDay)};
    QCOMPARE(got, expected);
}

// Runs without an application object, which is enough as long as the texts need neither widgets
// nor an event loop.
QTEST_APPLESS_MAIN(TestLawFindingTexts)
#include "tst_lawfindingtexts.moc"
