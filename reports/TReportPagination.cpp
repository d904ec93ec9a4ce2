/*
 * Stacks the bands of a report down each page and opens a new page when the next one would run
 * into the footer's place. Three lambdas share the page list, the running position y and
 * pageHasDetails. startPage puts the header bands on a new page, place appends at y and moves it
 * on, and finishPage adds the footer at its fixed position.
 */
#include "reports/TReportPagination.h"

#include <algorithm>

namespace {

// Room for rounding in sums of band heights; far below anything visible.
constexpr double slack = 1e-6;

} // namespace

std::vector<TReportPagination::Page>
TReportPagination::paginate(double pageHeight, double titleHeight,
                            const std::vector<double> &detailHeights,
                            const std::vector<std::vector<double>> &detailBreaks) {
    const double bottom = pageHeight - pageFooterHeight;
    std::vector<Page> pages;
    double y = 0;
    bool pageHasDetails = false;

    auto place = [&](Kind kind, double height, int row = -1, double offset = 0) {
        pages.back().bands.push_back({kind, row, y, height, offset});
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
        const double height = detailHeights[row];
        // Without pageHasDetails, a row taller than a page would leave a page of headers alone
        // behind before being parted.
        if (y + height > bottom + slack && pageHasDetails) {
            finishPage();
            startPage();
        }
        double offset = 0;
        const auto lead = [&offset] {
            return offset > 0 ? continuedTop : 0.0;
        };
        while (y + lead() + height - offset > bottom + slack) {
            // With a 277 mm page, a 17.5 mm title and a first row of 400 mm without breaks, bottom
            // is 266.42 and y 35.22, so the first part takes 231.2; the other 168.8 plus 0.8 lead
            // fit the next page.
            const double end = offset + (bottom - y - lead());
            double cut = end;
            if (size_t(row) < detailBreaks.size()) {
                const std::vector<double> &breaks = detailBreaks[size_t(row)];
                const auto after = std::upper_bound(breaks.begin(), breaks.end(), end + slack);
                // A break at or before offset is already used up; taking it again would never
                // advance the row.
                if (after != breaks.begin() && *(after - 1) > offset + slack)
                    cut = *(after - 1);
            }
            place(Kind::Detail, lead() + cut - offset, row, offset);
            finishPage();
            startPage();
            offset = cut;
        }
        place(Kind::Detail, lead() + height - offset, row, offset);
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
