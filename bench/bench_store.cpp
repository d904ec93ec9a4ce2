// Store benchmarks: the data module's own code paths beside the bare SQLite query.

#include "BenchDatabase.h"
#include "BenchSizes.h"

#include "store/TDM.h"
#include "store/TEntryTotal.h"
#include "store/TimeArithmetic.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QStringList monthStatement{u"Select * from Daten"_s, u"Where"_s, u"Monat=6 and Jahr=2016"_s};

// One open data module per size, shared by the benchmarks of that size.
TDM &dataModule(int entries) {
    static std::map<int, std::unique_ptr<TDM>> modules;
    auto &dm = modules[entries];
    if (!dm) {
        dm = std::make_unique<TDM>();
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

void BM_BareTotal(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    QSqlQuery query(dm.ADOConnection1.database());
    for (auto _ : state) {
        query.exec(u"Select Total(Gesamt) From Daten"_s);
        query.next();
        benchmark::DoNotOptimize(query.value(0).toDouble());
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

void BM_BareMonth(benchmark::State &state) {
    TDM &dm = dataModule(int(state.range(0)));
    QSqlQuery query(dm.ADOConnection1.database());
    query.setForwardOnly(true);
    for (auto _ : state) {
        query.exec(monthStatement.join(u'\n'));
        int rows = 0;
        while (query.next()) {
            for (int c = 0; c < 13; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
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
    return 0;
}
