// The working-time account: its page refresh and the balance every overview refresh computes,
// beside the bare SQLite queries for the worked time per day.

#include "BenchDatabase.h"
#include "BenchSizes.h"
#include "BenchWindows.h"

#include "store/TDM.h"
#include "views/TAccountOverview.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The account kept over all 20 years of the generated entries, in Bavaria, "today" pinned to
// the last day of them.
struct Account {
    TDM dm{[] {
        return QDateTime(QDate(2025, 12, 31), QTime(12, 0));
    }};
    TAccountOverview page{dm};

    explicit Account(int entries) {
        dm.connectTo(BenchDatabase::folderWith(entries));
        AccountSettings settings = dm.Account.settings();
        if (settings.firstDay != QDate(2006, 1, 1) || settings.state != u"BY"_s) {
            settings.firstDay = QDate(2006, 1, 1);
            settings.state = u"BY"_s;
            dm.Account.store(settings);
        }
        page.YearEdit->setText(u"2016"_s);
        page.resize(900, 600);
        page.show();
    }
};

Account &account(int entries) {
    return windowsFor<Account>(entries);
}

// range(0): entries, range(1): mode (0 weekly, 1 monthly, 2 yearly).
void BM_AccountRefresh(benchmark::State &state) {
    Account &a = account(int(state.range(0)));
    a.page.ModeBox->setCurrentIndex(int(state.range(1)));
    a.dm.Account.worked().days(); // read once before, as at the first showing
    for (auto _ : state)
        a.page.refresh();
    state.counters["rows"] = a.page.Periods.RecordCount();
}

// What each refresh of every page adds: the balance of all days from the first on.
void BM_BalanceOnRefresh(benchmark::State &state) {
    Account &a = account(int(state.range(0)));
    a.dm.Account.worked().days();
    for (auto _ : state)
        a.dm.accountChanged();
}

// The worked time of every day read the first time, or after another program changed the file.
void BM_WorkedDaysReload(benchmark::State &state) {
    Account &a = account(int(state.range(0)));
    for (auto _ : state) {
        a.dm.Account.worked().invalidate();
        benchmark::DoNotOptimize(a.dm.Account.worked().days().size());
    }
}

// The same worked time per day summed by SQLite and read through Qt Sql.
void BM_BareWorkedDays(benchmark::State &state) {
    Account &a = account(int(state.range(0)));
    QSqlQuery query(a.dm.ADOConnection1.database());
    query.setForwardOnly(true);
    for (auto _ : state) {
        query.exec(u"SELECT CAST(Datum AS INTEGER) AS d, "
                   u"SUM(CASE WHEN Bis >= Von THEN Bis - Von ELSE Bis - Von + 1 END) "
                   u"FROM Daten GROUP BY d"_s);
        double sum = 0;
        while (query.next())
            sum += query.value(1).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

void modes(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes())
        for (int mode = 0; mode < 3; ++mode)
            b->Args({entries, mode});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_AccountRefresh)->Apply(modes);
BENCHMARK(BM_BalanceOnRefresh)->Apply(eachSize);
BENCHMARK(BM_WorkedDaysReload)->Apply(eachSize);
BENCHMARK(BM_BareWorkedDays)->Apply(eachSize);

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv);
}
