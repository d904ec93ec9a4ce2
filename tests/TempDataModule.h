#pragma once

#include "FixedClock.h"
#include "TempDatabase.h"
#include "store/TDM.h"

// The data module on the given clock, connected to a fresh temp database; db writes beside it as
// another program.
struct TempDataModule {
    explicit TempDataModule(Clock clock = fixedClock()) : dm(std::move(clock)) {
        dm.connectTo(db.folder());
    }

    TempDatabase db;
    TDM dm;
};
