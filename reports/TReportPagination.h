#pragma once

#include <vector>

// Distributes the bands of a report over its pages. All measures are millimetres; tops count
// from the top of the printable area. Pure, so that page breaks can be checked without paper.
class TReportPagination {
public:
    enum class Kind { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

    struct Band {
        Kind kind = Kind::Detail;
        int row = -1; // the dataset row of a detail band, -1 for the others
        double top = 0;
        double height = 0;
        // A detail band: where in its row it begins. A row taller than a page is printed in
        // parts, each part on a page of its own; the others begin at 0. A part after the first
        // shows its slice of the row from continuedTop below the band's top on.
        double offset = 0;
    };

    // As far as the first line of a row stands below the row's top.
    static constexpr double continuedTop = 0.8;

    struct Page {
        std::vector<Band> bands; // in printing order, page footer last
    };

    static constexpr double pageHeaderHeight = 10.58;
    static constexpr double columnHeaderHeight = 7.14;
    static constexpr double summaryHeight = 8.47;
    static constexpr double pageFooterHeight = 10.58;

    // A detail band that does not fit below the bands already on a page starts the next page;
    // one that does not fit on a page of its own fills the room there is and continues on the
    // next page, as often as it takes. It is parted at the last of its breaks (ascending
    // distances from the row's top, between two lines of its text) that fits, or where the
    // room ends when none does. The summary follows the last row, on a page of its own when
    // the rest of the last page is too short. Always at least one page, also without rows.
    static std::vector<Page> paginate(double pageHeight, double titleHeight,
                                      const std::vector<double> &detailHeights,
                                      const std::vector<std::vector<double>> &detailBreaks = {});
};
