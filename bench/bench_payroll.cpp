// The surcharge page: its month and year refresh until the entries are painted, beside the
// reading of the entries alone and the splitting into bands alone.

#include "BenchDatabase.h"
#include "BenchSizes.h"
#include "BenchWindows.h"
#include "UntilPainted.h"

#include "rules/PayrollBands.h"
#include "store/PayrollEntries.h"
#include "store/TDM.h"
#include "views/TPayrollOverview.h"
#include "widgets/PVDBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A copy of the generated database (the kept one stays as generated), its account in Bavaria
// with a basic wage, the page on June 2016.
struct Payroll {
    QTemporaryDir dir;
    TDM dm{benchClock()};
    TPayrollOverview page{dm};

    explicit Payroll(int entries) {
        dm.connectTo(BenchDatabase::copyInto(entries, dir.path()));
        AccountSettings settings = dm.Account.settings();
        settings.state = u"BY"_s;
        dm.Account.store(settings);
        dm.Account.storeBasicWage(1850);
        page.YearEdit->setText(u"2016"_s);
        page.MonthBox->setCurrentIndex(5);
        page.resize(900, 600);
        page.show();
    }
};

Payroll &payroll(int entries) {
    return windowsFor<Payroll>(entries);
}

// range(0): entries, range(1): mode (0 monthly, 1 yearly).
void BM_PayrollRefresh(benchmark::State &state) {
    Payroll &p = payroll(int(state.range(0)));
    p.page.ModeBox->setCurrentIndex(int(state.range(1)));
    for (auto _ : state) {
        p.page.refresh();
        untilPainted(p.page.DetailGrid);
    }
    state.counters["entries"] = double(
        PayrollEntries::read(p.dm.ADOConnection1, 2016, state.range(1) == 0 ? 6 : 0, 0).size());
}

// The entries of the month or year read, nothing more.
void BM_PayrollRead(benchmark::State &state) {
    Payroll &p = payroll(int(state.range(0)));
    const int month = state.range(1) == 0 ? 6 : 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PayrollEntries::read(p.dm.ADOConnection1, 2016, month, 0).size());
}

// The entries read before, split into their bands and summed.
void BM_PayrollSplit(benchmark::State &state) {
    Payroll &p = payroll(int(state.range(0)));
    std::vector<PayrollBands::Shift> shifts;
    for (const PayrollEntry &entry :
         PayrollEntries::read(p.dm.ADOConnection1, 2016, state.range(1) == 0 ? 6 : 0, 0))
        shifts.push_back(PayrollBands::shiftOf(entry.datum, entry.von, entry.bis));
    for (auto _ : state)
        benchmark::DoNotOptimize(PayrollBands::sumPeriod(shifts, u"BY"_s).total);
}

} // namespace

BENCHMARK(BM_PayrollRefresh)->Apply(eachSizeAndMode<2>);
BENCHMARK(BM_PayrollRead)->Apply(eachSizeAndMode<2>);
BENCHMARK(BM_PayrollSplit)->Apply(eachSizeAndMode<2>);

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv);
}
