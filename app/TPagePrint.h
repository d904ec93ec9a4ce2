#pragma once

#include "app/TPrintCommands.h"

// The print command of a page: what the page shows (data()), titled as the page, through the
// print dialog and progress window of the other prints. Page and commands must outlive it.
template<typename Page, typename Report, typename Data> class TPagePrint {
public:
    TPagePrint(Page &page, TPrintCommands &commands) : mPage(page), mCommands(commands) {}
    virtual ~TPagePrint() = default;

    // A failure of the printer is shown in the general error box.
    void print() {
        Data printed;
        printed.title = mPage.title();
        mCommands.print(
            report, printed, [this](Data &shown) { shown = data(); }, mPage.window());
    }

    // The texts the page shows now, as the report prints them.
    virtual Data data() const = 0;

    Report report;

protected:
    Page &mPage;
    TPrintCommands &mCommands;
};
