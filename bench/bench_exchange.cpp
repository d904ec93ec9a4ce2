// Exchange benchmarks: importing entries from a CSV file and exporting the period page's rows.

#include "BenchDatabase.h"
#include "BenchSizes.h"

#include "rules/CsvFormat.h"
#include "store/CsvExport.h"
#include "store/Schema.h"
#include "store/TConnection.h"
#include "store/TDM.h"
#include "store/TEntryImport.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// `entries` lines as the period export writes them: working days from 2010 on, four entries
// a day, 12 categories (new to the database), remarks of varied length, some hostile.
QByteArray csvWith(int entries) {
    std::vector<QStringList> rows;
    rows.reserve(size_t(entries));
    QDate day(2010, 1, 4);
    for (int i = 0; i < entries; ++i) {
        if (i % 4 == 0)
            do
                day = day.addDays(1);
            while (day.dayOfWeek() > 5);
        const int start = 6 * 60 + (i % 4) * 150;
        const auto time = [](int minutes) {
            return u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0'))
                .arg(minutes % 60, 2, 10, QChar(u'0'));
        };
        rows.push_back({day.toString(u"dd.MM.yyyy"_s), time(start), time(start + 140),
                        i % 7 == 0 ? u"25,00"_s : QString(),
                        CsvFormat::textField(u"Kategorie %1"_s.arg(i % 12)), u"02:20"_s, u"2,33"_s,
                        CsvFormat::textField(i % 5 == 0 ? u"=Formel; \"zitiert\"\r\nZeile 2"_s
                                                        : QString(i % 40, u'x'))});
    }
    return CsvFormat::document(CsvExport::periodHeader(), rows);
}

std::array<QString, 8> surcharges() {
    std::array<QString, 8> wochentage;
    wochentage.fill(u"0,00"_s);
    wochentage[1] = u"50,00"_s;
    return wochentage;
}

// Read, preview and write into a fresh database: the whole import after the user's
// confirmation, the dialog aside, through the data module as the program writes it (the
// total of all entries read before, as after start-up, and told of every row).
void BM_ImportCsv(benchmark::State &state) {
    const QByteArray csv = csvWith(int(state.range(0)));
    const std::array<QString, 8> wochentage = surcharges();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Schema::createDatabase(dir.path(), 2026);
        TDM dm{benchClock()};
        dm.connectTo(dir.path());
        dm.releaseTotal();
        state.ResumeTiming();
        const TEntryImport::Preview preview = TEntryImport::preview(
            dm.ADOConnection1, TEntryImport::readCsv(csv), {wochentage, {}, {}});
        TEntryImport::write(dm.Entries, preview);
        if (preview.rows.size() != size_t(state.range(0)))
            state.SkipWithError("not every line was imported");
    }
}

// The same into a copy of the generated 100,000-entry database: the duplicate check reads
// every stored entry first.
void BM_ImportCsvIntoFull(benchmark::State &state) {
    const QByteArray csv = csvWith(int(state.range(0)));
    const std::array<QString, 8> wochentage = surcharges();
    const QString source = Schema::databaseFile(BenchDatabase::folderWith(100'000));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QFile::copy(source, Schema::databaseFile(dir.path()));
        TDM dm{benchClock()};
        dm.connectTo(dir.path());
        dm.releaseTotal();
        state.ResumeTiming();
        TEntryImport::write(dm.Entries,
                            TEntryImport::preview(dm.ADOConnection1, TEntryImport::readCsv(csv),
                                                  {wochentage, {}, {}}));
    }
}

// The period page's export of every entry of the generated database.
void BM_ExportPeriod(benchmark::State &state) {
    TDM dm{benchClock()};
    dm.connectTo(BenchDatabase::folderWith(int(state.range(0))));
    dm.Kategorien.Open();
    dm.Daten.Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(CsvExport::period(dm.Daten));
    dm.Daten.Close();
}

} // namespace

BENCHMARK(BM_ImportCsv)->Apply(onSizes<10'000, 100'000>);
BENCHMARK(BM_ImportCsvIntoFull)->Apply(onSizes<100'000>);
BENCHMARK(BM_ExportPeriod)->Apply(onSizes<10'000, 100'000>);

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
