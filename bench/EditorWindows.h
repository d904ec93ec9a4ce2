#pragma once

#include "editors/TDatenForm.h"
#include "editors/TMovedDatabase.h"
#include "store/TDM.h"
#include "views/TPeriodOverview.h"

#include <QString>

#include <array>
#include <functional>

// The period page and the entry editor on a database, as the program has them: the page shown
// on June 2016 in a mode, no surcharges in the editor.
struct EditorWindows {
    TDM dm;
    TPeriodOverview period{dm};
    std::array<QString, 8> surcharges{};
    TMovedDatabase moved{dm.ADOConnection1, &period, dm.clock()};
    TDatenForm editor{dm, &period, moved, period, surcharges};

    // prepare runs on the connected data module before anything is read from it.
    EditorWindows(const QString &folder, int mode, const std::function<void(TDM &)> &prepare);
};
