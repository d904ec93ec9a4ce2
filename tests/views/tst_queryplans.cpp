/*
 * Refreshes the two overview pages in three modes, with and without a category, and inspects how
 * SQLite would run the SQL they send. The fixture puts matching entries behind both pages, the
 * data function crosses page, mode and category, and the test traces one refresh and explains the
 * traced statements that read Daten. Since the text comes from the trace, a change to a page's SQL
 * is judged without touching the expectations here.
 */
#include "../StatementTrace.h"
#include "EntryFixture.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/ViewControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both pages work on one data module. Category 3 is in both category boxes and on one of the two
// entries, so a refresh finds rows with the filter as well as without it.
struct Pages : EntryFixture {
    TPeriodOverview period{dm};
    TSettlementOverview settlement{dm};

    Pages() {
        appendCategory(*period.ComboBox4, period.ComboBox5, u"Büro"_s, u"3"_s);
        appendCategory(*settlement.ComboBox6, settlement.ComboBox7, u"Büro"_s, u"3"_s);
        add(QDate(2026, 3, 2), 8);
        add(QDate(2026, 3, 2), 2.5, 3);
        period.Edit1->setText(u"2026"_s);
        period.setDay(QDate(2026, 3, 2));
        period.ComboBox3->setCurrentIndex(2);
        settlement.Edit2->setText(u"2026"_s);
    }

    // The steps SQLite plans for a statement, one line each; parameters left unbound.
    QStringList plan(const QString &sql) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        // On failure SQLite leaves stmt null, so nothing has to be finalized. The line returned
        // then holds the SQL itself; as it names Daten but no covering index, the caller's check
        // fails and shows it.
        if (sqlite3_prepare_v2(dm.ADOConnection1.handle(), explain.constData(), -1, &stmt,
                               nullptr) != SQLITE_OK)
            return {u"kein Plan: "_s + sql};
        QStringList steps;
        // EXPLAIN QUERY PLAN gives one row per step, with the readable text in column 3.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            steps << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return steps;
    }
};

} // namespace

// At a million entries a refresh is fast only if each statement on the entries reads one index
// that holds all its columns, in the order shown: no sorting, no visit of the table.
class TestQueryPlans : public QObject {
    Q_OBJECT

private slots:
    void refreshesReadOneOrderedIndex_data();
    void refreshesReadOneOrderedIndex();
};

void TestQueryPlans::refreshesReadOneOrderedIndex_data() {
    QTest::addColumn<bool>("settlement");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("category");
    const char *const period[] = {"day", "month", "year"};
    const char *const settlement[] = {"weekly", "monthly", "yearly"};
    for (int mode = 0; mode < 3; ++mode) {
        for (int category = 0; category < 2; ++category) {
            const char *suffix = category ? ", one category" : "";
            // Two pages, three modes and two category choices give twelve rows. Category is an
            // index into the box: 0 leaves the filter off, 1 picks the entry added by the fixture.
            QTest::addRow("period %s%s", period[mode], suffix) << false << mode << category;
            QTest::addRow("settlement %s%s", settlement[mode], suffix) << true << mode << category;
        }
    }
}

void TestQueryPlans::refreshesReadOneOrderedIndex() {
    QFETCH(bool, settlement);
    QFETCH(int, mode);
    QFETCH(int, category);
    Pages pages;
    // Created after the pages, so the statements of their setup stay out of the trace.
    StatementTrace trace(pages.dm.ADOConnection1.handle());
    if (settlement) {
        pages.settlement.ComboBox1->setCurrentIndex(mode);
        pages.settlement.ComboBox6->setCurrentIndex(category);
        pages.settlement.PVOfficeButton11Click();
        // An empty result would mean that the filters miss the entries.
        QVERIFY(pages.dm.Abrechnung.RecordCount() > 0);
    } else {
        pages.period.ComboBox2->setCurrentIndex(mode);
        pages.period.ComboBox4->setCurrentIndex(category);
        pages.period.PVOfficeButton13Click();
        QVERIFY(pages.dm.Daten.RecordCount() > 0);
    }

    int onEntries = 0;
    for (const QString &sql : std::as_const(trace.statements)) {
        if (!sql.contains(u"from Daten"_s, Qt::CaseInsensitive))
            continue;
        ++onEntries;
        const QStringList steps = pages.plan(sql);
        const QString shown = sql + u"\n  "_s + steps.join(u"\n  "_s);
        for (const QString &step : steps) {
            // SQLite names a temporary B-tree where it must sort or group rows itself because the
            // index does not deliver them in order.
            QVERIFY2(!step.contains(u"TEMP B-TREE"_s), qPrintable(shown));
            if (step.contains(u"Daten"_s))
                QVERIFY2(step.contains(u"COVERING INDEX"_s), qPrintable(shown));
        }
    }
    // Without this, a trace that holds no statement on the entries would pass unchecked.
    QVERIFY(onEntries > 0);
}

QTEST_MAIN(TestQueryPlans)
#include "tst_queryplans.moc"
