// Saving and deleting through the entry editor, grid repaints and the year's landscape report,
// through the real windows (offscreen).

#include "BenchDatabase.h"
#include "BenchSizes.h"
#include "BenchWindows.h"
#include "EditorWindows.h"
#include "UntilPainted.h"

#include "editors/TDatenForm.h"
#include "reports/ReportRows.h"
#include "reports/TPeriodReport.h"
#include "store/TBackup.h"
#include "store/TDM.h"
#include "views/TPeriodOverview.h"
#include "widgets/PVDBGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The benchmarks change data, so they work on a copy of the kept database, one per size.
struct Windows : EditorWindows {
    Windows(int entries, int mode)
        : EditorWindows(BenchDatabase::workingCopy(entries), mode, [](TDM &dm) {
              dm.ADOConnection1.useWriteAheadLog(); // as start-up does once the file is checked
          }) {}
};

Windows &windows(int entries, int mode) {
    return windowsFor<Windows>(entries, mode);
}

// Makes the entry saved last (the highest ID) the current row, so only entries the benchmark
// made are deleted.
void moveToNewest(TDataSet &daten) {
    {
        // Quietly: the grid and the memo follow only the row found.
        const TDataSet::SuspendedControls quiet(daten);
        const TField *id = daten.FieldByName(u"ID"_s);
        int newest = -1;
        int at = 0;
        for (daten.First(); !daten.Eof(); daten.Next()) {
            if (id->AsInteger() > newest) {
                newest = id->AsInteger();
                at = daten.RecNo();
            }
        }
        daten.setRecNo(at);
    }
    QCoreApplication::processEvents(); // nothing of this is left for the timed part
}

// A new entry of 45 minutes typed into the editor and saved; on a Sunday, which the generated
// entries leave free, so that no question comes.
void typeAndSave(Windows &w) {
    w.editor.addEntry();
    w.editor.DateTimePicker1->setDate(QDate(2016, 6, 19));
    w.editor.DateTimePicker2->setTime(QTime(12, 0));
    w.editor.DateTimePicker3->setTime(QTime(12, 45));
    w.editor.PVOfficeButton1Click();
}

void saveNewEntry(Windows &w) {
    typeAndSave(w);
    untilPainted(w.period.PVDBGrid1);
}

// "Speichern" of a new entry in the month or year shown (range(1)): post, total of all
// entries, refresh, the grid painted.
void BM_SaveEntry(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        saveNewEntry(w);
        state.PauseTiming();
        moveToNewest(w.dm.Daten);
        w.dm.Daten.Delete();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The same save as the first change of a day: it starts the daily copy, which is written
// meanwhile (waited for, outside the time, before the next day's save).
void BM_FirstSaveOfTheDay(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Monat);
    QDateTime now(QDate(2030, 1, 1), QTime(8, 0));
    QStringList failures;
    // Warmed up by a save of the day before: the data module has the total's values, even
    // when other benchmarks' windows have changed the file meanwhile.
    saveNewEntry(w);
    moveToNewest(w.dm.Daten);
    w.dm.Daten.Delete();
    QCoreApplication::processEvents();
    const std::shared_ptr<TBackup> backup = TBackup::install(
        w.dm.ADOConnection1, [&failures](const QString &text) { failures << text; },
        [&now] { return now; });
    for (auto _ : state) {
        saveNewEntry(w);
        state.PauseTiming();
        backup->wait();
        for (const QString &copy :
             TBackup::copiesIn(TBackup::folderOf(w.dm.ADOConnection1.fileName())))
            QFile::remove(copy);
        moveToNewest(w.dm.Daten);
        w.dm.Daten.Delete();
        QCoreApplication::processEvents();
        now = now.addDays(1);
        state.ResumeTiming();
    }
    w.dm.ADOConnection1.BeforeWrite = nullptr;
    if (!failures.isEmpty())
        state.SkipWithError(qPrintable(failures.constFirst()));
}

// How long the daily copy takes in the background, and its size.
void BM_DailyCopy(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Monat);
    TBackup backup(w.dm.ADOConnection1, {}, w.dm.clock());
    QDateTime now(QDate(2031, 1, 1), QTime(8, 0));
    qint64 size = 0;
    for (auto _ : state) {
        const QString copy = backup.makeCopy(now);
        state.PauseTiming();
        size = QFileInfo(copy).size();
        QFile::remove(copy);
        now = now.addDays(1);
        state.ResumeTiming();
    }
    state.counters["MB"] = double(size) / 1e6;
    state.counters["file_MB"] = double(QFileInfo(w.dm.ADOConnection1.fileName()).size()) / 1e6;
}

void BM_DeleteEntry(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Monat);
    for (auto _ : state) {
        state.PauseTiming();
        typeAndSave(w);
        moveToNewest(w.dm.Daten);
        state.ResumeTiming();
        w.dm.Daten.Delete();
    }
}

// One screen further through a year's rows, painted at once.
void BM_GridRepaint(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Jahr);
    QScrollBar *bar = w.period.PVDBGrid1->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(
            bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        // grab() paints the visible cells now, whether or not a screen shows them.
        benchmark::DoNotOptimize(w.period.PVDBGrid1->viewport()->grab());
    }
}

// Reading the year's rows with their remarks and painting them to PDF; one pass before the
// counted ones warms up.
void BM_YearReportLandscape(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Jahr);
    const TPeriodReport report(TPeriodReport::Layout::WithRemarks);
    QTemporaryDir dir;
    size_t pages = 0;
    const auto print = [&] {
        PeriodReportData data;
        data.title = u"Jahresübersicht: 2016"_s;
        data.sum = w.period.Label3->text();
        data.rows = periodReportRows(w.dm.Daten);
        data.printedAt = QDateTime(QDate(2026, 12, 20), QTime(12, 0));
        QPdfWriter pdf(dir.filePath(u"jahr.pdf"_s));
        pages = report.pages(pdf, data).size();
        report.paint(pdf, data);
    };
    print();
    for (auto _ : state) {
        // Read afresh as the print does: the remarks have not been read for rows not shown.
        state.PauseTiming();
        w.period.PVOfficeButton13Click();
        state.ResumeTiming();
        print();
    }
    state.counters["pages"] = double(pages);
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void monthAndYear(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes())
        for (const int mode : {int(TPeriodOverview::Monat), int(TPeriodOverview::Jahr)})
            b->Args({entries, mode});
    warmedUp(b);
}

} // namespace

BENCHMARK(BM_SaveEntry)->Apply(monthAndYear);
BENCHMARK(BM_FirstSaveOfTheDay)->Apply(eachSizeCold)->Iterations(5);
BENCHMARK(BM_DailyCopy)->Apply(eachSizeCold)->Iterations(3);
BENCHMARK(BM_DeleteEntry)->Apply(eachSize);
BENCHMARK(BM_GridRepaint)->Apply(eachSize);
BENCHMARK(BM_YearReportLandscape)->Apply(onSizes<10'000, 1'000'000>)->Iterations(3);

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv);
}
