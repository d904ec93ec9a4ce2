// The checks of the Arbeitszeitgesetz: the page's month and year until its grid is painted,
// the first reading of every entry's day work, and the editor's note after a typed key.

#include "BenchDatabase.h"
#include "BenchSizes.h"
#include "BenchWindows.h"
#include "EditorWindows.h"
#include "UntilPainted.h"

#include "editors/TDatenForm.h"
#include "store/TDM.h"
#include "views/TLawOverview.h"
#include "views/TPeriodOverview.h"
#include "widgets/PVDBGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A copy of the generated database (the kept one stays as generated), its account kept from
// 2006 in Bavaria, so the law is checked; the page and the editor on June 2016.
struct Law : EditorWindows {
    TLawOverview page{dm};

    explicit Law(int entries)
        : EditorWindows(BenchDatabase::workingCopy(entries), TPeriodOverview::Monat, [](TDM &dm) {
              AccountSettings settings = dm.Account.settings();
              settings.firstDay = QDate(2006, 1, 1);
              settings.state = u"BY"_s;
              dm.Account.store(settings);
          }) {
        page.resize(900, 600);
        page.show();
    }
};

Law &law(int entries) {
    return windowsFor<Law>(entries);
}

// range(0): entries, range(1): mode (0 monthly, 1 yearly). The day work of every entry is read
// before (BM_LawDaysRead), as after the page's first showing.
void BM_LawPage(benchmark::State &state) {
    Law &l = law(int(state.range(0)));
    const auto mode = TLawOverview::Mode(state.range(1));
    for (auto _ : state) {
        l.page.showPeriod(mode, 2016, 6);
        untilPainted(l.page.FindingGrid);
    }
    state.counters["findings"] = double(l.page.findings().size());
}

// The first use after start-up or after another program changed the file: every entry read
// and summed into its day.
void BM_LawDaysRead(benchmark::State &state) {
    Law &l = law(int(state.range(0)));
    for (auto _ : state) {
        l.dm.Account.worked().invalidate();
        benchmark::DoNotOptimize(l.dm.Account.worked().lawDays().size());
    }
    state.counters["days"] = double(l.dm.Account.worked().lawDays().size());
}

// A key typed into "Von" of a new entry on a working day of June 2016 (the arrow keys step the
// hour), until the note beside the date is painted anew.
void BM_LawEditorKey(benchmark::State &state) {
    Law &l = law(int(state.range(0)));
    l.editor.addEntry();
    l.editor.DateTimePicker1->setDate(QDate(2016, 6, 15));
    l.editor.DateTimePicker2->setTime(QTime(12, 0));
    l.editor.DateTimePicker3->setTime(QTime(23, 0));
    l.editor.DateTimePicker2->setFocus();
    l.editor.DateTimePicker2->setSelectedSection(QDateTimeEdit::HourSection);
    (void)l.dm.Account.worked().lawDays();
    QCoreApplication::processEvents();
    bool up = true;
    for (auto _ : state) {
        QTest::keyClick(l.editor.DateTimePicker2, up ? Qt::Key_Up : Qt::Key_Down);
        l.editor.LawLabel->repaint();
        up = !up;
    }
    state.counters["lines"] = double(l.editor.LawLabel->text().count(u'\n') + 1);
    l.editor.PVOfficeButton88Click();
}

} // namespace

BENCHMARK(BM_LawPage)->Apply(eachSizeAndMode<2>);
BENCHMARK(BM_LawDaysRead)->Apply(eachSizeCold)->Iterations(3);
BENCHMARK(BM_LawEditorKey)->Apply(eachSize);

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv);
}
