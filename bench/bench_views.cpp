// Overview refreshes through the real pages (offscreen), beside the bare SQLite query.

#include "BenchDatabase.h"
#include "BenchSizes.h"

#include "store/TDM.h"
#include "store/TimeArithmetic.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/ViewControls.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Pages {
    TDM dm;
    TPeriodOverview period{dm};
    TSettlementOverview settlement{dm};

    explicit Pages(int entries) {
        dm.connectTo(BenchDatabase::folderWith(entries));
        dm.Kategorien.Open();
        for (dm.Kategorien.First(); !dm.Kategorien.Eof(); dm.Kategorien.Next()) {
            const QString name = dm.Kategorien.FieldByName(u"Bezeichnung"_s)->AsString();
            const QString id = dm.Kategorien.FieldByName(u"ID"_s)->AsString();
            appendCategory(*period.ComboBox4, period.ComboBox5, name, id);
            appendCategory(*settlement.ComboBox6, settlement.ComboBox7, name, id);
        }
        period.Edit1->setText(u"2016"_s);
        settlement.Edit2->setText(u"2016"_s);
        period.resize(900, 600);
        period.show();
        settlement.resize(900, 600);
        settlement.show();
    }
};

// Windows must go before the application does.
std::map<int, std::unique_ptr<Pages>> all;

Pages &pages(int entries) {
    auto &p = all[entries];
    if (!p)
        p = std::make_unique<Pages>(entries);
    return *p;
}

// range(0): entries, range(1): mode, range(2): 1 with a category
Pages &periodPages(const benchmark::State &state) {
    Pages &p = pages(int(state.range(0)));
    p.period.ComboBox2->setCurrentIndex(int(state.range(1)));
    p.period.setDay(QDate(2016, 6, 15));
    p.period.ComboBox3->setCurrentIndex(5);
    p.period.ComboBox4->setCurrentIndex(int(state.range(2)) ? 3 : 0);
    return p;
}

Pages &settlementPages(const benchmark::State &state) {
    Pages &p = pages(int(state.range(0)));
    p.settlement.ComboBox1->setCurrentIndex(int(state.range(1)));
    p.settlement.ComboBox6->setCurrentIndex(int(state.range(2)) ? 3 : 0);
    return p;
}

void BM_PeriodRefresh(benchmark::State &state) {
    Pages &p = periodPages(state);
    for (auto _ : state)
        p.period.PVOfficeButton13Click();
    state.counters["rows"] = p.dm.Daten.RecordCount();
}

void BM_SettlementRefresh(benchmark::State &state) {
    Pages &p = settlementPages(state);
    for (auto _ : state)
        p.settlement.PVOfficeButton11Click();
    state.counters["rows"] = p.dm.Abrechnung.RecordCount();
}

// The same statements bare, every row read through Qt Sql and one column summed.
void runBare(benchmark::State &state, Pages &p, const QString &sql, int sumColumn) {
    QSqlQuery query(p.dm.ADOConnection1.database());
    query.setForwardOnly(true);
    for (auto _ : state) {
        query.exec(sql);
        double sum = 0;
        while (query.next())
            sum += query.value(sumColumn).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

void BM_BareSettlement(benchmark::State &state) {
    Pages &p = settlementPages(state);
    runBare(state, p, p.settlement.statement().join(u'\n'), 1);
}

void BM_BarePeriod(benchmark::State &state) {
    Pages &p = periodPages(state);
    QString sql = p.period.statement().join(u'\n');
    const double day = valueFromDate(QDate(2016, 6, 15));
    sql.replace(u"start"_s, QString::number(day))
        .replace(u"ende"_s, QString::number(day + 0.99999));
    runBare(state, p, sql, 4); // Gesamt
}

void modes(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes)
        for (int mode = 0; mode < 3; ++mode)
            for (int category = 0; category < 2; ++category)
                b->Args({entries, mode, category});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_PeriodRefresh)->Apply(modes);
BENCHMARK(BM_BarePeriod)->Apply(modes);
BENCHMARK(BM_SettlementRefresh)->Apply(modes);
BENCHMARK(BM_BareSettlement)->Apply(modes);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    all.clear();
    return 0;
}
