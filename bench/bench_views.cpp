// Overview refreshes through the real pages (offscreen), until the grid is painted, beside
// the least SQLite must do for the same rows.

#include "BareQuery.h"
#include "BenchDatabase.h"
#include "BenchSizes.h"
#include "BenchWindows.h"
#include "UntilPainted.h"

#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/ViewControls.h"
#include "widgets/PVDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Pages {
    TDM dm{benchClock()};
    TPeriodOverview period{dm};
    TSettlementOverview settlement{dm};

    explicit Pages(int entries) {
        dm.connectTo(BenchDatabase::folderWith(entries));
        dm.Kategorien.Open();
        // The category boxes have to be filled before periodPages and settlementPages select index
        // 3 in them.
        for (dm.Kategorien.First(); !dm.Kategorien.Eof(); dm.Kategorien.Next()) {
            const QString name = dm.Kategorien.FieldByName(u"Bezeichnung"_s)->AsString();
            const QString id = dm.Kategorien.FieldByName(u"ID"_s)->AsString();
            appendCategory(*period.ComboBox4, period.ComboBox5, name, id);
            appendCategory(*settlement.ComboBox6, settlement.ComboBox7, name, id);
        }
        period.Edit1->setText(u"2016"_s);
        settlement.Edit2->setText(u"2016"_s);
        // One fixed size for every database, so the number of visible rows, and with it the work
        // of a paint, doesn't depend on the number of entries.
        period.resize(900, 600);
        period.show();
        settlement.resize(900, 600);
        settlement.show();
    }
};

Pages &pages(int entries) {
    return windowsFor<Pages>(entries);
}

// range(0): entries, range(1): mode, range(2): 1 with a category
Pages &periodPages(const benchmark::State &state) {
    // The pages are shared, so each selection is made again here, whatever the benchmark before
    // left behind. The day must be the one BM_BarePeriod binds, otherwise the two would read
    // different rows in day mode. Month index 5 is June, as the box counts from 0.
    Pages &p = pages(int(state.range(0)));
    p.period.ComboBox2->setCurrentIndex(int(state.range(1)));
    p.period.setDay(QDate(2016, 6, 15));
    p.period.ComboBox3->setCurrentIndex(5);
    p.period.ComboBox4->setCurrentIndex(int(state.range(2)) ? 3 : 0);
    return p;
}

Pages &settlementPages(const benchmark::State &state) {
    // Only mode and category vary; the year was typed once, when the pages were built.
    Pages &p = pages(int(state.range(0)));
    p.settlement.ComboBox1->setCurrentIndex(int(state.range(1)));
    p.settlement.ComboBox6->setCurrentIndex(int(state.range(2)) ? 3 : 0);
    return p;
}

// The refresh and then the paint, whose share is counted on its own ("paint_ms").
template<typename Refresh>
void refreshAndPaint(benchmark::State &state, QAbstractItemView *grid, Refresh refresh) {
    QElapsedTimer clock;
    qint64 paintNs = 0;
    // The time measured for an iteration covers refresh and paint together; clock singles out the
    // paint within it.
    for (auto _ : state) {
        refresh();
        clock.start();
        untilPainted(grid);
        paintNs += clock.nsecsElapsed();
    }
    // The sum over all iterations becomes a mean in milliseconds: 30,000,000 ns in 10 iterations
    // give 30 / 10 = 3. The lower bound of 1 keeps the divisor from being zero when no iteration
    // ran.
    state.counters["paint_ms"] =
        double(paintNs) / 1e6 / double(std::max<int64_t>(1, state.iterations()));
}

void BM_PeriodRefresh(benchmark::State &state) {
    Pages &p = periodPages(state);
    refreshAndPaint(state, p.period.PVDBGrid1, [&p] { p.period.PVOfficeButton13Click(); });
    // Read after the loop, so it is the row count of the last refresh.
    state.counters["rows"] = p.dm.Daten.RecordCount();
}

// range(0): entries, range(1): the word, range(2): 1 over all entries instead of the year 2016
void BM_PeriodSearch(benchmark::State &state) {
    // Found nowhere (the search alone), and in about a tenth of the remarks, with an umlaut.
    static const QString words[] = {u"Urlaub"_s, u"NÄCHSTEN SCHRITTE"_s};
    Pages &p = pages(int(state.range(0)));
    p.period.ComboBox2->setCurrentIndex(TPeriodOverview::Jahr);
    p.period.ComboBox4->setCurrentIndex(0);
    p.period.AllEntriesBox->setChecked(state.range(2) != 0);
    p.period.SearchEdit->setText(words[state.range(1)]);
    refreshAndPaint(state, p.period.PVDBGrid1, [&p] { p.period.PVOfficeButton13Click(); });
    state.counters["rows"] = p.dm.Daten.RecordCount();
    p.period.SearchEdit->clear();
    p.period.AllEntriesBox->setChecked(false);
}

// The floor of a search over every entry: SQLite's own LIKE reading every remark in table
// order, for a word found nowhere (case folded for ASCII only).
void BM_BareSearch(benchmark::State &state) {
    Pages &p = pages(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            bareRead(p.dm.ADOConnection1.handle(),
                     "SELECT ID, Datum, Von, Gesamt FROM Daten NOT INDEXED WHERE Bemerkungen "
                     "LIKE '%urlaub%' ORDER BY Datum, Von, ID"));
}

void searches(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes())
        for (int word = 0; word < 2; ++word)
            for (int all = 0; all < 2; ++all)
                b->Args({entries, word, all});
    warmedUp(b);
}

void BM_SettlementRefresh(benchmark::State &state) {
    Pages &p = settlementPages(state);
    refreshAndPaint(state, p.settlement.PVDBGrid2, [&p] { p.settlement.PVOfficeButton11Click(); });
    state.counters["rows"] = p.dm.Abrechnung.RecordCount();
}

// The rows the grid shows at once.
int rowsOnScreen(const QTableView *grid) {
    // The division drops a partly visible row, which the 1 added brings back: a height of 610 with
    // rows of 24 gives 25 + 1 = 26. The inner bound prevents a division by zero.
    return grid->viewport()->height() / std::max(1, grid->verticalHeader()->defaultSectionSize()) +
           1;
}

// What a refresh needs at first, straight from SQLite on the same connection: key, date, start
// and Gesamt of every row in the order shown, Gesamt summed, then every field of the rows on
// screen.
void BM_BarePeriod(benchmark::State &state) {
    Pages &p = periodPages(state);
    QString sql = p.period.statement().lines.join(u'\n');
    sql.replace(u"Select * from"_s, u"Select ID, Datum, Von, Gesamt from"_s)
        .replace(u"start"_s, u"?1"_s)
        .replace(u"ende"_s, u"?2"_s);
    const QByteArray ordered = sql.toUtf8(); // the statement orders as the grid shows
    const double day = valueFromDate(QDate(2016, 6, 15));
    const bool byDay = p.period.ComboBox2->currentIndex() == TPeriodOverview::Tag;
    const int visible = rowsOnScreen(p.period.PVDBGrid1);
    sqlite3 *db = p.dm.ADOConnection1.handle();
    sqlite3_stmt *row = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Daten WHERE ID = ?1", -1, &row, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, ordered.constData(), int(ordered.size()), &stmt, nullptr);
        if (byDay) {
            sqlite3_bind_double(stmt, 1, day);
            sqlite3_bind_double(stmt, 2, day + 86399.0 / 86400);
        }
        QList<qint64> shown;
        double sum = 0;
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            const qint64 id = sqlite3_column_int64(stmt, 0);
            if (shown.size() < visible)
                shown << id;
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 1));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 2));
            sum += sqlite3_column_double(stmt, 3);
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
        for (const qint64 id : std::as_const(shown)) {
            sqlite3_bind_int64(row, 1, id);
            if (sqlite3_step(row) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(row); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_type(row, c) == SQLITE_TEXT
                                                 ? double(sqlite3_column_bytes(row, c))
                                                 : sqlite3_column_double(row, c));
            sqlite3_reset(row);
        }
    }
    sqlite3_finalize(row);
    state.counters["rows"] = double(rows);
}

void BM_BareSettlement(benchmark::State &state) {
    Pages &p = settlementPages(state);
    // The text is built outside the loop, so only the query itself is timed.
    const QByteArray sql = p.settlement.statement().lines.join(u'\n').toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRead(p.dm.ADOConnection1.handle(), sql));
}

// The first refresh after start-up, on a data module of its own: the period view's rows
// painted, then the values of the total of all entries read, which reads every entry once.
void BM_FirstRefresh(benchmark::State &state) {
    Pages &p = pages(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TDM dm{benchClock()};
        dm.connectTo(BenchDatabase::folderWith(int(state.range(0))));
        TPeriodOverview period(dm);
        period.Edit1->setText(u"2016"_s);
        period.ComboBox2->setCurrentIndex(TPeriodOverview::Monat);
        period.ComboBox3->setCurrentIndex(5);
        period.resize(p.period.size());
        period.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        dm.holdTotal();
        period.PVOfficeButton13Click();
        untilPainted(period.PVDBGrid1);
        dm.releaseTotal();
    }
}

void modes(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes())
        for (int mode = 0; mode < 3; ++mode)
            for (int category = 0; category < 2; ++category)
                b->Args({entries, mode, category});
    warmedUp(b);
}

} // namespace

BENCHMARK(BM_PeriodRefresh)->Apply(modes);
BENCHMARK(BM_BarePeriod)->Apply(modes);
BENCHMARK(BM_PeriodSearch)->Apply(searches);
BENCHMARK(BM_BareSearch)->Apply(eachSize);
BENCHMARK(BM_SettlementRefresh)->Apply(modes);
BENCHMARK(BM_BareSettlement)->Apply(modes);
BENCHMARK(BM_FirstRefresh)->Apply(eachSizeCold)->Iterations(5);

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv);
}
