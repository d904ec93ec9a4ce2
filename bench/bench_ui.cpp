// Saving and deleting through the entry editor, grid repaints and the year's landscape report,
// through the real windows (offscreen).

#include "BenchDatabase.h"
#include "BenchSizes.h"

#include "editors/TDatenForm.h"
#include "reports/ReportRows.h"
#include "reports/TPeriodReport.h"
#include "store/TDM.h"
#include "views/TPeriodOverview.h"
#include "widgets/PVDBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Windows {
    TDM dm;
    TPeriodOverview period{dm};
    std::array<QString, 8> surcharges{};
    TDatenForm editor{dm, &period, period, surcharges};

    Windows(int entries, int mode) {
        dm.connectTo(BenchDatabase::folderWith(entries));
        dm.Kategorien.Open();
        surcharges.fill(u"0,00"_s);
        period.resize(900, 700);
        period.show();
        period.ComboBox2->setCurrentIndex(mode);
        period.ComboBox3->setCurrentIndex(5);
        period.Edit1->setText(u"2016"_s);
        period.PVOfficeButton13Click();
    }
};

// Windows must go before the application does.
std::map<std::pair<int, int>, std::unique_ptr<Windows>> all;

Windows &windows(int entries, int mode) {
    auto &w = all[{entries, mode}];
    if (!w)
        w = std::make_unique<Windows>(entries, mode);
    return *w;
}

// Makes the entry saved last (the highest ID) the current row, so only entries the benchmark
// made are deleted.
void moveToNewest(TDataSet &daten) {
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

// "Speichern" of a new entry in the month shown: post, total of all entries, refresh.
void BM_SaveEntry(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Monat);
    for (auto _ : state) {
        w.editor.addEntry();
        w.editor.DateTimePicker1->setDate(QDate(2016, 6, 20));
        w.editor.PVOfficeButton1Click();
        state.PauseTiming();
        moveToNewest(w.dm.Daten);
        w.dm.Daten.Delete();
        state.ResumeTiming();
    }
}

void BM_DeleteEntry(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Monat);
    for (auto _ : state) {
        state.PauseTiming();
        w.editor.addEntry();
        w.editor.DateTimePicker1->setDate(QDate(2016, 6, 20));
        w.editor.PVOfficeButton1Click();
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

void BM_YearReportLandscape(benchmark::State &state) {
    Windows &w = windows(int(state.range(0)), TPeriodOverview::Jahr);
    const TPeriodReport report(TPeriodReport::Layout::WithRemarks);
    PeriodReportData data;
    data.title = u"Jahresübersicht: 2016"_s;
    data.sum = w.period.Label3->text();
    data.rows = periodReportRows(w.dm.Daten);
    data.printedAt = QDateTime(QDate(2026, 12, 20), QTime(12, 0));
    QTemporaryDir dir;
    size_t pages = 0;
    for (auto _ : state) {
        QPdfWriter pdf(dir.filePath(u"jahr.pdf"_s));
        pages = report.pages(pdf, data).size();
        report.paint(pdf, data);
    }
    state.counters["pages"] = double(pages);
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_SaveEntry)->Apply(eachSize);
BENCHMARK(BM_DeleteEntry)->Apply(eachSize);
BENCHMARK(BM_GridRepaint)->Apply(eachSize);
BENCHMARK(BM_YearReportLandscape)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    all.clear();
    return 0;
}
