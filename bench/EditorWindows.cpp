/*
 * Connects the data module, lets prepare run, and only then shows the page and picks its mode,
 * month and year.
 */
#include "EditorWindows.h"

#include "BenchDatabase.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

EditorWindows::EditorWindows(const QString &folder, int mode,
                             const std::function<void(TDM &)> &prepare)
    : dm(benchClock()) {
    dm.connectTo(folder);
    prepare(dm);
    dm.Kategorien.Open();
    surcharges.fill(u"0,00"_s);
    period.resize(900, 700);
    period.show();
    period.ComboBox2->setCurrentIndex(mode);
    // The index counts from 0, so 5 is June.
    period.ComboBox3->setCurrentIndex(5);
    period.Edit1->setText(u"2016"_s);
    period.PVOfficeButton13Click();
}
