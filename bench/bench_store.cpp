// Store benchmarks: the data module's own code paths beside the bare SQLite query.

#include "BareQuery.h"
#include "BenchDatabase.h"
#include "BenchSizes.h"

#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "store/TEntryTotal.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QStringList monthStatement{u"Select * from Daten"_s, u"Where"_s, u"Monat=6 and Jahr=2016"_s};

// One open data module per size, shared by the benchmarks of that size; they go before the
// application does.
std::map<int, std::unique_ptr<TDM>> modules;

TDM &dataModule(int entries) {
    auto &dm = modules[entries];
    if (!dm) {
        dm = std::make_unique<TDM>(benchClock());
        dm->connectTo(BenchDatabase::folderWith(entries));
        dm->Kategorien.Open();
    }
    return *dm;
}

// The data module's work after a post of the current row: the changed value taken into the
// total, which is then summed again.
void BM_DatenAfterPost(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    dm.Daten.SQL = monthStatement;
    dm.Daten.Open();
    dm.Daten.First();
    for (auto _ : state)
        dm.Daten.AfterPost(dm.Daten);
    dm.Daten.Close();
}

// The first total after start-up or after another program changed the file.
void BM_TotalReload(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    TEntryTotal total(&dm.ADOConnection1);
    for (auto _ : state) {
        total.invalidate();
        benchmark::DoNotOptimize(total.total());
    }
}

// The same values read and added up in the same order, straight from SQLite.
void BM_BareTotal(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    sqlite3 *db = dm.ADOConnection1.handle();
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID, Gesamt FROM Daten ORDER BY ID", -1, &stmt, nullptr);
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            sum += sqlite3_column_double(stmt, 1);
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_OpenDatenMonth(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    dm.Daten.AfterOpen = nullptr; // the open alone; the total has its own benchmark
    for (auto _ : state) {
        dm.Daten.Close();
        dm.Daten.SQL = monthStatement;
        dm.Daten.Open();
        benchmark::DoNotOptimize(dm.Daten.RecordCount());
    }
    state.counters["rows"] = dm.Daten.RecordCount();
    dm.Daten.AfterOpen = [&dm](TDataSet &d) {
        dm.DatenAfterPost(d);
    };
}

// Start-up opens Daten on every entry before the first refresh narrows it.
void BM_OpenDatenBase(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    dm.Daten.AfterOpen = nullptr;
    for (auto _ : state) {
        dm.Daten.Close();
        dm.Daten.SQL = {u"Select * From Daten"_s};
        dm.Daten.Open();
        benchmark::DoNotOptimize(dm.Daten.RecordCount());
    }
    dm.Daten.Close();
    dm.Daten.AfterOpen = [&dm](TDataSet &d) {
        dm.DatenAfterPost(d);
    };
}

// The rows and columns the opening reads, in its order: key, date, start and Gesamt.
void BM_BareMonth(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRead(dm.ADOConnection1.handle(),
                                          "SELECT ID, Datum, Von, Gesamt FROM Daten WHERE Monat=6 "
                                          "and Jahr=2016 ORDER BY Datum, Von, ID"));
}

} // namespace

BENCHMARK(BM_DatenAfterPost)->Apply(eachSize);
BENCHMARK(BM_TotalReload)->Apply(eachSize);
BENCHMARK(BM_BareTotal)->Apply(eachSize);
BENCHMARK(BM_OpenDatenMonth)->Apply(eachSize);
BENCHMARK(BM_OpenDatenBase)->Apply(eachSize);
BENCHMARK(BM_BareMonth)->Apply(eachSize);

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modules.clear();
    return 0;
}
