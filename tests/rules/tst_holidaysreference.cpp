#include "rules/Holidays.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Compares the holiday rules with the npm package date-holidays; the reference file is written
// by the test fixture (reference.js) before this test runs.
class TestHolidaysReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyState_data();
    void everyState();
    void easterSundays();

private:
    QHash<QString, QSet<QDate>> mReference; // state code or "OS" → dates
};

void TestHolidaysReference::initTestCase() {
    QFile file(QStringLiteral(HOLIDAYS_REFERENCE));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    while (!file.atEnd()) {
        const QStringList parts = QString::fromUtf8(file.readLine()).trimmed().split(u' ');
        if (parts.size() == 2)
            mReference[parts[0]].insert(QDate::fromString(parts[1], Qt::ISODate));
    }
    QCOMPARE(mReference.size(), 17);
}

void TestHolidaysReference::everyState_data() {
    QTest::addColumn<QString>("state");
    for (const Holidays::State &state : Holidays::states())
        QTest::newRow(qPrintable(state.code)) << state.code;
}

// From 1995 on: until 1994 the Day of Repentance held in every state, which the reference
// does not know.
void TestHolidaysReference::everyState() {
    QFETCH(QString, state);
    QSet<QDate> ours;
    for (int year = HOLIDAYS_FIRST_YEAR; year <= HOLIDAYS_LAST_YEAR; ++year)
        for (const Holidays::Holiday &holiday : Holidays::ofYear(year, state))
            ours.insert(holiday.date);
    const QSet<QDate> &theirs = mReference.value(state);
    QVERIFY(theirs.size() > 1000);
    for (const QDate &date : ours)
        QVERIFY2(theirs.contains(date),
                 qPrintable(u"not in the reference: "_s + date.toString(Qt::ISODate) + u' ' +
                            Holidays::nameOf(date, state)));
    for (const QDate &date : theirs)
        QVERIFY2(ours.contains(date), qPrintable(u"missing: "_s + date.toString(Qt::ISODate)));
}

void TestHolidaysReference::easterSundays() {
    const QSet<QDate> &theirs = mReference.value(u"OS"_s);
    QCOMPARE(theirs.size(), 201);
    for (int year = 1900; year <= 2100; ++year)
        QVERIFY2(theirs.contains(Holidays::easterSunday(year)), qPrintable(QString::number(year)));
}

QTEST_GUILESS_MAIN(TestHolidaysReference)
#include "tst_holidaysreference.moc"
