/*
 * Exercises a settlement page against a handful of known time entries, checking both the statement
 * text it builds and the grouped sums it shows. Each test builds its own Page, sets mode, year and
 * category through the widgets, triggers a refresh and then compares the result dataset, the total
 * label and the grid. Mode 0 groups by week, 1 by month and 2 by year. The later tests cover what
 * triggers a refresh: a mode change, the spinner, a finishing key in the year field and the print
 * button. Expected sums derive from the entries added in the Page constructor, so changing one
 * there shifts results in several tests.
 */
#include "EntryFixture.h"
#include "rules/EConvertError.h"
#include "views/TSettlementOverview.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/PVDBGrid.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Page : EntryFixture {
    // Built on the dm of the base class, which is constructed before this member and destroyed
    // after it.
    TSettlementOverview page{dm};

    Page() {
        // The tests pick categories by combo box index: index 1 leads to Kategorie=3 and index 2
        // to Kategorie=8, while index 0 sets no category condition.
        appendCategory(*page.ComboBox6, page.ComboBox7, u"Büro"_s, u"3"_s);
        appendCategory(*page.ComboBox6, page.ComboBox7, u"Baustelle"_s, u"8"_s);
        // By ISO rules this day belongs to week 1 of 2020. Stored with 2019, it shares a group
        // with 2 January 2019, giving 2 + 3 = 5 hours.
        add(QDate(2019, 12, 30), 2);   // week 1, stored with the year 2019
        add(QDate(2019, 1, 2), 3, 3);  // week 1 of 2019 too
        add(QDate(2019, 3, 5), 20, 3); // week 10
        add(QDate(2019, 3, 6), 10, 8); // week 10
        add(QDate(2021, 1, 1), 8);     // week 53 of 2021
    }

    // Walks the result dataset from the first record and returns one "label=sum" string for each,
    // leaving the cursor at the end. A refresh must have opened the dataset before.
    QStringList rows() {
        QStringList result;
        TDataSet &a = dm.Abrechnung;
        for (a.First(); !a.Eof(); a.Next())
            result << a.FieldByName(u"Anzeigezeitraum"_s)->AsString() + u'=' +
                          a.FieldByName(u"AnzeigeGesamt"_s)->AsString();
        return result;
    }
};

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data, so the two names must stay paired.
class TestSettlementOverview : public QObject {
    Q_OBJECT

private slots:
    void statementLines_data();
    void statementLines();
    void refreshGroupsAndTotals_data();
    void refreshGroupsAndTotals();
    void yearThatIsNoNumber();
    void modeRuleAndYearField();
    void typedYearApplies_data();
    void typedYearApplies();
    void typedYearAppliesBeforePrint();
    void monthsAreReadWithoutTheirBlank();
};

void TestSettlementOverview::statementLines_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("weekly with category")
        << 0 << 1
        << QStringList{u"Select KW as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                       u"Where Jahr=2019"_s, u"and Kategorie=3"_s, u"Group by KW"_s,
                       u"Order by KW"_s};
    // The comparison is line by line, so the layout counts: here "where" stands alone and the
    // category precedes the year, unlike in the weekly statement.
    QTest::newRow("monthly with category")
        << 1 << 2
        << QStringList{u"Select Monat as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                       u"where"_s,
                       u"Kategorie=8 and "_s,
                       u"Jahr=2019"_s,
                       u"Group by Monat"_s,
                       u"Order by Monat"_s};
    // The test still fills in 2019, so this row also shows that yearly mode puts no year condition
    // into the statement.
    QTest::newRow("yearly, all") << 2 << 0
                                 << QStringList{
                                        u"Select Jahr as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                                        u"Group by Jahr"_s, u"Order by Jahr"_s};
    QTest::newRow("yearly with category")
        << 2 << 1
        << QStringList{u"Select Jahr as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                       u"Where Kategorie=3"_s, u"Group by Jahr"_s, u"Order by Jahr"_s};
}

void TestSettlementOverview::statementLines() {
    QFETCH(int, mode);
    QFETCH(int, category);
    Page p;
    p.page.ComboBox1->setCurrentIndex(mode);
    p.page.Edit2->setText(u"2019"_s);
    p.page.ComboBox6->setCurrentIndex(category);
    QTEST(p.page.statement().lines, "lines");
}

void TestSettlementOverview::refreshGroupsAndTotals_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");

    QTest::newRow("weekly: turn of the year stays in its calendar year")
        << 0 << u"2019"_s << 0
        << QStringList{u"Kalenderwoche: 1=05:00"_s, u"Kalenderwoche: 10=30:00"_s} << u"35:00"_s;
    QTest::newRow("weekly: week 53 of 2021")
        << 0 << u"2021"_s << 0 << QStringList{u"Kalenderwoche: 53=08:00"_s} << u"08:00"_s;
    // Category 3 leaves out the 10 hours of 6 March and the entry of 30 December, so 3 + 20 = 23.
    QTest::newRow("monthly of one category")
        << 1 << u"2019"_s << 1 << QStringList{u"Januar =03:00"_s, u"März =20:00"_s} << u"23:00"_s;
    QTest::newRow("yearly ignores the year field")
        << 2 << u""_s << 0 << QStringList{u"Jahr: 2019=35:00"_s, u"Jahr: 2021=08:00"_s}
        << u"43:00"_s;
    // An empty result still yields a formatted total, "00:00", which differs from the "0,00" shown
    // before the first refresh.
    QTest::newRow("no entries") << 0 << u"2030"_s << 0 << QStringList{} << u"00:00"_s;
}

void TestSettlementOverview::refreshGroupsAndTotals() {
    QFETCH(int, mode);
    QFETCH(QString, year);
    QFETCH(int, category);
    QFETCH(QString, total);
    Page p;
    p.page.ComboBox1->setCurrentIndex(mode);
    p.page.Edit2->setText(year);
    p.page.ComboBox6->setCurrentIndex(category);
    p.page.PVOfficeButton11Click();
    // QTEST fetches the "rows" column itself, which is why it has no QFETCH above.
    QTEST(p.rows(), "rows");
    QCOMPARE(p.page.Label7->text(), total);
    QCOMPARE(p.page.PVDBGrid2->columnTitle(1), u"Gesamt: "_s + total);
}

void TestSettlementOverview::yearThatIsNoNumber() {
    Page p;
    QCOMPARE(p.page.Label7->text(), u"0,00"_s);
    p.page.Edit2->setText(u"20x9"_s);
    // The conversion has to fail before anything changes: the dataset stays closed, and label and
    // column title keep their initial texts.
    QVERIFY_THROWS_EXCEPTION(EConvertError, p.page.PVOfficeButton11Click());
    QVERIFY(!p.dm.Abrechnung.Active());
    QCOMPARE(p.page.Label7->text(), u"0,00"_s);
    QCOMPARE(p.page.PVDBGrid2->columnTitle(1), u"Gesamt"_s);
}

void TestSettlementOverview::modeRuleAndYearField() {
    Page p;
    p.page.Edit2->setText(u"2019"_s);
    p.page.ComboBox1->setCurrentIndex(2);
    p.page.ComboBox1Change();
    QVERIFY(!p.page.Edit2->isEnabled());
    QVERIFY(p.page.UpDown1->isEnabled());
    // One row for 2019 and one for 2021, so the mode change itself has run the selection, without
    // PVOfficeButton11Click.
    QCOMPARE(p.dm.Abrechnung.RecordCount(), 2);

    p.page.ComboBox1->setCurrentIndex(0);
    p.page.ComboBox1Change();
    QVERIFY(p.page.Edit2->isEnabled());

    // The spinner selects again.
    p.page.Edit2->setText(u"2021"_s);
    // A step of 0 keeps the year but still triggers the selection. Weekly 2021 has one row,
    // whereas 2019 would have two.
    p.page.UpDown1->stepBy(0);
    QCOMPARE(p.page.Edit2->text(), u"2021"_s);
    QCOMPARE(p.dm.Abrechnung.RecordCount(), 1);
}

void TestSettlementOverview::typedYearApplies_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestSettlementOverview::typedYearApplies() {
    QFETCH(int, key);
    Page p;
    p.page.ComboBox1->setCurrentIndex(0);
    p.page.Edit2->setText(u"2021"_s);
    p.page.PVOfficeButton11Click();
    QCOMPARE(p.rows(), QStringList{u"Kalenderwoche: 53=08:00"_s});
    // The field can only take keyboard focus in a visible window, so the page is shown before the
    // keys are sent.
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.page.Edit2->setFocus();
    // With the old text selected, the typed digits replace 2021 instead of being appended to it.
    p.page.Edit2->selectAll();
    QTest::keyClicks(p.page.Edit2, u"2019"_s);
    QCOMPARE(p.page.Edit2->text(), u"2019"_s);
    QCOMPARE(p.dm.Abrechnung.RecordCount(), 1); // typing alone selects nothing
    QTest::keyClick(p.page.Edit2, Qt::Key(key));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(p.rows(), (QStringList{u"Kalenderwoche: 1=05:00"_s, u"Kalenderwoche: 10=30:00"_s}));
    QCOMPARE(p.page.lastRefresh().yearText, u"2019"_s);
    QCOMPARE(p.page.Label7->text(), u"35:00"_s);
}

void TestSettlementOverview::typedYearAppliesBeforePrint() {
    Page p;
    p.page.ComboBox1->setCurrentIndex(1);
    p.page.Edit2->setText(u"2021"_s);
    p.page.PVOfficeButton11Click();
    int printed = 0;
    QString printedYear;
    QObject::connect(&p.page, &TSettlementOverview::printRequested, &p.page, [&] {
        ++printed;
        // Read inside the handler, because only the value at the moment of the signal proves that
        // the refresh came before the print request.
        printedYear = p.page.lastRefresh().yearText;
    });
    p.page.Edit2->setText(u"2019"_s);
    p.page.PVOfficeButton7->click();
    QCOMPARE(printed, 1);
    QCOMPARE(printedYear, u"2019"_s);
    // No category is chosen, so March sums both entries, 20 + 10 = 30.
    QCOMPARE(p.rows(), (QStringList{u"Januar =03:00"_s, u"März =30:00"_s, u"Dezember =02:00"_s}));
}

// "Januar " ends with a blank no one sees; a screen reader reads "Januar".
void TestSettlementOverview::monthsAreReadWithoutTheirBlank() {
    Page p;
    p.page.ComboBox1->setCurrentIndex(1);
    p.page.Edit2->setText(u"2019"_s);
    p.page.PVOfficeButton11Click();
    // The blank is still in the data, so the accessible names checked below must have dropped it
    // on their own.
    QCOMPARE(p.rows().first(), u"Januar =03:00"_s);
    QAccessibleTableInterface *table =
        QAccessible::queryAccessibleInterface(p.page.PVDBGrid2)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), u"Januar"_s);
    QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), u"März"_s);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), u"03:00"_s);
}

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// here as well.
QTEST_MAIN(TestSettlementOverview)
#include "tst_settlementoverview.moc"
