#include "reports/TReportPagination.h"

#include <algorithm>

namespace {

// Room for rounding in sums of band heights; far below anything visible.
constexpr double slack = 1e-6;

} // namespace

std::vector<TReportPagination::Page>
TReportPagination::paginate(double pageHeight, double titleHeight,
                            const std::vector<double> &detailHeights) {
    const double bottom = pageHeight - pageFooterHeight;
    std::vector<Page> pages;
    double y = 0;
    bool pageHasDetails = false;

    auto place = [&](Kind kind, double height, int row = -1) {
        pages.back().bands.push_back({kind, row, y, height});
        y += height;
    };
    auto startPage = [&] {
        pages.emplace_back();
        y = 0;
        pageHasDetails = false;
        place(Kind::PageHeader, pageHeaderHeight);
        if (pages.size() == 1)
            place(Kind::Title, titleHeight);
        place(Kind::ColumnHeader, columnHeaderHeight);
    };
    auto finishPage = [&] {
        pages.back().bands.push_back({Kind::PageFooter, -1, bottom, pageFooterHeight});
    };

    startPage();
    for (int row = 0; row < int(detailHeights.size()); ++row) {
        double height = detailHeights[row];
        if (y + height > bottom + slack && pageHasDetails) {
            finishPage();
            startPage();
        }
        height = std::min(height, bottom - y);
        place(Kind::Detail, height, row);
        pageHasDetails = true;
    }
    if (y + summaryHeight > bottom + slack) {
        finishPage();
        startPage();
    }
    place(Kind::Summary, summaryHeight);
    finishPage();
    return pages;
}
