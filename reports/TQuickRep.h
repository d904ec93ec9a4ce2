#pragma once

#include "reports/TReportPagination.h"

#include <QDateTime>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPageRanges;
class QPainter;
class QPagedPaintDevice;
class QPaintDevice;
class QPrinter;
class TReportCanvas;

// What the three reports share: A4 with 10 mm margins, page header, column header, summary
// and page footer, the page loop and the print run. Measures are millimetres from the top left
// corner of the printable area.
class TQuickRep {
public:
    // Called before each sheet is printed: the page number on it, the sheets printed so far
    // and the sheets of the whole run (copies included). Returning false cancels the run.
    using PageProgress = std::function<bool(int page, int printed, int total)>;

    virtual ~TQuickRep();

    QPageLayout::Orientation orientation() const { return mOrientation; }
    QPageLayout pageLayout() const; // A4, the report's orientation, 10 mm margins

    // The report's own printer, set up with pageLayout() and one copy on first use. The print
    // dialog edits it; what it confirms stays for later prints of this report.
    QPrinter &printer();

    // The page numbers (1-based) in the order they go to paper: those in ranges (all when
    // empty), copies times, whole documents one after the other when collated.
    static std::vector<int> pageSequence(int pageCount, const QPageRanges &ranges, int copies,
                                         bool collate, bool lastPageFirst);

    // The print date after "Ausdruck vom:": the locale's short date, a blank, the long time without
    // a time zone.
    static QString printedAtText(const QDateTime &printedAt);

protected:
    explicit TQuickRep(QPageLayout::Orientation orientation);

    // One print of one report, made by the concrete report for the device it goes to.
    struct Content {
        double titleHeight = 0;
        std::vector<double> detailHeights; // one per row
        // Per row, where it may be parted across pages (TReportPagination::paginate); empty
        // for reports whose rows always fit a page.
        std::vector<std::vector<double>> detailBreaks;
        std::vector<double> separators; // x of the lines of column header and detail
        struct Caption {
            QString text;
            double x; // the left edge, or the right edge of a right-aligned caption
            Qt::Alignment alignment = Qt::AlignLeft;
        };
        std::vector<Caption> captions;
        std::function<void(TReportCanvas &)> paintTitle;
        std::function<void(TReportCanvas &, int row)> paintDetail; // frame and lines included
        // The values after "Summe:", each right-aligned in a box of its own.
        struct Total {
            QString text;
            double right;
            double width;
        };
        std::vector<Total> totals;
        QDateTime printedAt;
        double pageLabelLeft = 0;
        double pageNumberLeft = 0;
    };

    // A portrait table under a title of titleHeight: rows of the period report's height, each
    // white and framed with the column lines at separators around what paintCells paints, the
    // page number at its place on portrait pages.
    static Content portraitTable(double titleHeight, size_t rows, std::vector<double> separators,
                                 const QDateTime &printedAt,
                                 std::function<void(TReportCanvas &, int row)> paintCells);

    // The printable area of the device in millimetres.
    static QSizeF pageSize(const QPagedPaintDevice &device);
    static std::vector<TReportPagination::Page> paginate(const QPagedPaintDevice &device,
                                                         const Content &content);

    // Every page onto device. False when the device cannot be painted on.
    bool paintContent(QPagedPaintDevice &device, const Content &content) const;
    // The printer's page range and, where the printer leaves them to the program, its copies.
    // False when cancelled or when the printer fails.
    bool printContent(QPrinter &printer, const Content &content,
                      const PageProgress &progress) const;
    // The same, the document named docName (the print queue's and the PDF file's name).
    bool printContent(QPrinter &printer, const QString &docName, const Content &content,
                      const PageProgress &progress) const;

private:
    // False when progress cancelled the run.
    bool render(QPainter &painter, QPagedPaintDevice &device, const Content &content,
                const std::vector<TReportPagination::Page> &pages, const std::vector<int> &sequence,
                const PageProgress &progress) const;
    void paintPage(TReportCanvas &canvas, const Content &content,
                   const TReportPagination::Page &page, int pageNumber, double width) const;

    QPageLayout::Orientation mOrientation;
    std::unique_ptr<QPrinter> mPrinter;
};
