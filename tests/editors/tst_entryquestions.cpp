/*
 * Checks the wording of overlapQuestion, the question put to the user when an entry overlaps
 * another one. The data rows pair the other entry with the day being saved, and the test compares
 * the whole sentence, so punctuation and the dash count too. No window is needed, hence the main
 * function without a GUI.
 */
#include "editors/EntryQuestions.h"
#include "rules/EntryOverlap.h"
#include "rules/TimeArithmetic.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

double day(int d) {
    return valueFromDate(QDate(2026, 12, d));
}

double hm(int h, int m = 0) {
    return valueFromTime(QTime(h, m));
}

EntryTimes entry(qint64 id, int d, double von, double bis, const QString &kategorie = {}) {
    return {id, day(d), von, bis, kategorie};
}

} // namespace

// Lets QVariant carry the struct, which a column of the data table needs.
Q_DECLARE_METATYPE(EntryTimes)

// The questions the windows ask about an entry before it is written, made from what the store
// found.
class TestEntryQuestions : public QObject {
    Q_OBJECT

private slots:
    void overlapNamesTheOtherEntry_data();
    void overlapNamesTheOtherEntry();
};

void TestEntryQuestions::overlapNamesTheOtherEntry_data() {
    QTest::addColumn<EntryTimes>("other");
    QTest::addColumn<double>("datum"); // the day of the entry being saved
    QTest::addColumn<QString>("expected");
    QTest::newRow("with category")
        << entry(1, 10, hm(8), hm(12), u"Projekt Nord"_s) << day(10)
        << u"Der Eintrag überschneidet sich mit 08:00–12:00 (Projekt Nord). Trotzdem speichern?"_s;
    // An end before the start means that the entry runs past midnight; the times are printed as
    // they stand.
    QTest::newRow("without category")
        << entry(1, 10, hm(22), hm(6)) << day(10)
        << u"Der Eintrag überschneidet sich mit 22:00–06:00. Trotzdem speichern?"_s;
    // The other entry starts on the 9th and the saved one is on the 10th, so the question puts the
    // date before the times.
    QTest::newRow("the day before, across midnight")
        << entry(1, 9, hm(15, 10), hm(9)) << day(10)
        << u"Der Eintrag überschneidet sich mit 09.12.2026 15:10–09:00. Trotzdem speichern?"_s;
    QTest::newRow("the day after, with category")
        << entry(1, 11, hm(0, 30), hm(2), u"Nacht"_s) << day(10)
        << u"Der Eintrag überschneidet sich mit 11.12.2026 00:30–02:00 (Nacht). Trotzdem "
           u"speichern?"_s;
    QTest::newRow("across the year")
        << EntryTimes{1, valueFromDate(QDate(2026, 12, 31)), hm(22), hm(6), {}}
        << valueFromDate(QDate(2027, 1, 1))
        << u"Der Eintrag überschneidet sich mit 31.12.2026 22:00–06:00. Trotzdem speichern?"_s;
    // The date value is noon on the 10th, not the bare day. It still counts as the same day, so no
    // date is printed.
    QTest::newRow("same day, a time of day in the date")
        << EntryTimes{1, day(10) + hm(12), hm(8), hm(12), {}} << day(10)
        << u"Der Eintrag überschneidet sich mit 08:00–12:00. Trotzdem speichern?"_s;
}

void TestEntryQuestions::overlapNamesTheOtherEntry() {
    QFETCH(EntryTimes, other);
    QFETCH(double, datum);
    QFETCH(QString, expected);
    QCOMPARE(overlapQuestion(other, datum), expected);
}

QTEST_GUILESS_MAIN(TestEntryQuestions)
#include "tst_entryquestions.moc"
