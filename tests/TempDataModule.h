#pragma once

#include "TempDatabase.h"
#include "store/TDM.h"

// The data module connected to a fresh temp database; db writes beside it as another program.
struct TempDataModule {
    TempDataModule() { dm.connectTo(db.folder()); }

    TempDatabase db;
    TDM dm;
};
