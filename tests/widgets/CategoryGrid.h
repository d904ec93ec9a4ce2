#pragma once

#include "tests/TempDataModule.h"
#include "widgets/PVDBGrid.h"

// A grid over a temp category table: categories 1 … count, named "K1" …, surcharge "1,00" …,
// Visible alternating from true; columns Bezeichnung, "Aktiv" (a check box) and Aufschlag.
struct CategoryGrid : TempDataModule {
    explicit CategoryGrid(int count = 5) {
        for (int i = 1; i <= count; ++i)
            db.exec(QStringLiteral("INSERT INTO Kategorien (Bezeichnung, Aufschlag, Visible) "
                                   "VALUES (?, ?, ?)"),
                    {QStringLiteral("K%1").arg(i), QStringLiteral("%1,00").arg(i), i % 2 == 1});
        dm.Kategorien.Open();
        applyPVDBGridScheme(grid);
        grid.setDataSource(&dm.KategorienDS);
        grid.setColumns({{QStringLiteral("Bezeichnung"), {}, 100},
                         {QStringLiteral("Visible"), QStringLiteral("Aktiv"), 40, Qt::AlignHCenter,
                          Qt::AlignHCenter},
                         {QStringLiteral("Aufschlag"), {}, 60}});
        grid.resize(260, 200);
    }

    TPVDBGrid grid;
};
