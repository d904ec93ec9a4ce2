/*
 * Lays the content of a report out on pages and paints it, on a printer or on another paged
 * device. Both paintContent and printContent paginate against the printable height of the device
 * they are given, turn the pages into a sequence of page numbers and pass both to render, which
 * has paintPage paint one sheet per entry. The bands that reports share are painted here, while
 * titles and rows come from the callbacks in Content. Those callbacks may refer to the report's
 * data, so the data has to outlive the painting.
 */
#include "reports/TQuickRep.h"

#include "reports/TPeriodReport.h"
#include "reports/TReportCanvas.h"

#include <QColor>
#include <QLocale>
#include <QMarginsF>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr double margin = 10.0;
constexpr double captionTop = 2.1;
constexpr double valueTop = 0.8;
constexpr double footerTop = 4.2;
constexpr double footerLabelLeft = 2.1;
constexpr double footerDateLeft = 27.5;
constexpr double summaryLabelLeft = 2.1;
const QColor columnHeaderFill(192, 192, 192);

// The long time format without its time zone: the clock time alone, as desktop long time
// formats have it.
QString withoutTimeZone(const QString &format) {
    QString result;
    bool quoted = false;
    // A t between single quotes is literal text and stays. A doubled quote flips the flag twice
    // and so leaves it as it was.
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            result += c;
    }
    // "HH:mm:ss t" has become "HH:mm:ss " by now; the blank that stood before the zone goes here.
    return result.trimmed();
}

} // namespace

TQuickRep::TQuickRep(QPageLayout::Orientation orientation) : mOrientation(orientation) {}

TQuickRep::~TQuickRep() = default;

QPageLayout TQuickRep::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), mOrientation,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

QPrinter &TQuickRep::printer() {
    // Setting these defaults on every call would undo what the user chose in the dialog, so they
    // are tied to the creation of the printer. The reference handed out lives as long as the
    // report.
    if (!mPrinter) {
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        mPrinter->setPageLayout(pageLayout());
        mPrinter->setCopyCount(1);
        mPrinter->setDuplex(QPrinter::DuplexNone);
        mPrinter->setPaperSource(QPrinter::Auto);
    }
    return *mPrinter;
}

// Selects first, then reverses, then multiplies. Three pages in two copies with the last page
// first give 3 2 1 3 2 1 when collated and 3 3 2 2 1 1 when not. Ranges beyond pageCount add
// nothing, so the result can be empty.
std::vector<int> TQuickRep::pageSequence(int pageCount, const QPageRanges &ranges, int copies,
                                         bool collate, bool lastPageFirst) {
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page) {
        if (ranges.isEmpty() || ranges.contains(page))
            pages.push_back(page);
    }
    if (lastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // A count below 1 still gives one copy; a negative one would otherwise become a huge size in
    // the uncollated insert.
    copies = std::max(copies, 1);
    std::vector<int> sequence;
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            sequence.insert(sequence.end(), pages.begin(), pages.end());
    } else {
        for (const int page : pages)
            sequence.insert(sequence.end(), copies, page);
    }
    return sequence;
}

QString TQuickRep::printedAtText(const QDateTime &printedAt) {
    const QLocale locale;
    return locale.toString(printedAt.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(printedAt.time(),
                           withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

// Goes by the layout the device has now, which may differ from pageLayout(). A4 portrait with 10
// mm margins gives 190 by 277.
QSizeF TQuickRep::pageSize(const QPagedPaintDevice &device) {
    return device.pageLayout().paintRect(QPageLayout::Millimeter).size();
}

std::vector<TReportPagination::Page> TQuickRep::paginate(const QPagedPaintDevice &device,
                                                         const Content &content) {
    return TReportPagination::paginate(pageSize(device).height(), content.titleHeight,
                                       content.detailHeights, content.detailBreaks);
}

TQuickRep::Content
TQuickRep::portraitTable(double titleHeight, size_t rows, std::vector<double> separators,
                         const QDateTime &printedAt,
                         std::function<void(TReportCanvas &, int row)> paintCells) {
    Content content;
    content.titleHeight = titleHeight;
    content.detailHeights.assign(rows, TPeriodReport::detailHeight);
    // Copied before the lambda below moves the parameter away: the column header draws from this
    // copy, the rows from the one the lambda owns.
    content.separators = separators;
    content.printedAt = printedAt;
    content.pageLabelLeft = 171.5;
    content.pageNumberLeft = 182.0;
    content.paintDetail = [separators = std::move(separators),
                           paintCells = std::move(paintCells)](TReportCanvas &canvas, int row) {
        // The fill has to come first, since it would cover cells painted before it.
        canvas.frame(Qt::white);
        paintCells(canvas, row);
        for (const double x : separators)
            canvas.verticalLine(x, canvas.bandHeight());
    };
    return content;
}

bool TQuickRep::paintContent(QPagedPaintDevice &device, const Content &content) const {
    const std::vector<TReportPagination::Page> pages = paginate(device, content);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // All pages once in ascending order, whatever page range a printer may have set. Without a
    // progress callback render cannot be cancelled, so its result needs no check.
    render(painter, device, content, pages, pageSequence(int(pages.size()), {}, 1, true, false),
           {});
    return painter.end();
}

bool TQuickRep::printContent(QPrinter &printer, const QString &docName, const Content &content,
                             const PageProgress &progress) const {
    // Has to precede the painter's begin, which starts the print job under this name.
    printer.setDocName(docName);
    return printContent(printer, content, progress);
}

bool TQuickRep::printContent(QPrinter &printer, const Content &content,
                             const PageProgress &progress) const {
    // Paginated for the printer as it is set up now, so another paper size or other margins move
    // the page breaks.
    const std::vector<TReportPagination::Page> pages = paginate(printer, content);
    // Empty ranges stand for all pages in pageSequence, so ranges left in the printer count only
    // while its print range asks for them.
    const QPageRanges ranges =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    // Where the printer makes the copies itself, each page goes to it once.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    const std::vector<int> sequence =
        pageSequence(int(pages.size()), ranges, copies, printer.collateCopies(),
                     printer.pageOrder() == QPrinter::LastPageFirst);
    // Happens when the chosen range lies wholly behind the last page. Leaving before begin keeps
    // an empty job from being started, and the run counts as successful.
    if (sequence.empty())
        return true;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    if (!render(painter, printer, content, pages, sequence, progress)) {
        // Aborted before the painter ends, because ending it first would complete the job with the
        // sheets painted so far.
        printer.abort();
        painter.end();
        return false;
    }
    return painter.end();
}

bool TQuickRep::render(QPainter &painter, QPagedPaintDevice &device, const Content &content,
                       const std::vector<TReportPagination::Page> &pages,
                       const std::vector<int> &sequence, const PageProgress &progress) const {
    TReportCanvas canvas(painter, device);
    const double width = pageSize(device).width();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // Asked before newPage, so that a cancelled run has not already opened another sheet. The
        // sheets done so far equal i.
        if (progress && !progress(sequence[i], int(i), int(sequence.size())))
            return false;
        // The painter's begin has opened the first page already; a newPage there would put a blank
        // sheet in front.
        if (i > 0)
            device.newPage();
        // The sequence counts pages from 1, the vector from 0. The footer gets the page number and
        // not the sheet's place in the run, so copies are numbered alike.
        paintPage(canvas, content, pages[sequence[i] - 1], sequence[i], width);
    }
    return true;
}

void TQuickRep::paintPage(TReportCanvas &canvas, const Content &content,
                          const TReportPagination::Page &page, int pageNumber, double width) const {
    using Kind = TReportPagination::Kind;
    const QFont base = TReportCanvas::font(10);
    const QFont bold = TReportCanvas::font(10, true);
    QPainter &painter = canvas.painter();

    for (const TReportPagination::Band &band : page.bands) {
        canvas.setBand(band.top, width, band.height);
        switch (band.kind) {
        // Only takes up room at the top of the page.
        case Kind::PageHeader:
            break;
        case Kind::Title:
            content.paintTitle(canvas);
            break;
        case Kind::ColumnHeader:
            canvas.frame(columnHeaderFill);
            for (const Content::Caption &caption : content.captions) {
                // The x of a right-aligned caption is also the width of its box, which reaches
                // back to the left edge of the band. A left-aligned one has the room from x to the
                // right edge.
                if (caption.alignment & Qt::AlignRight)
                    canvas.rightText(caption.x, captionTop, caption.x, caption.text, bold);
                else
                    canvas.leftText(caption.x, captionTop, width - caption.x, caption.text, bold);
            }
            for (const double x : content.separators)
                canvas.verticalLine(x, band.height);
            break;
        case Kind::Detail: {
            // A part of a row taller than a page shows its slice of the whole row, framed as a
            // band of its own.
            const double rowHeight = content.detailHeights[size_t(band.row)];
            // Parts after the first are known by their offset, the first by being shorter than its
            // row.
            const bool part = band.offset > 0 || band.height < rowHeight;
            if (part) {
                // Set while the canvas still stands on the part, since dots counts from the
                // current band. The spare millimetre on either side keeps the frame's side lines
                // from being cut.
                painter.setClipRect(canvas.dots(QRectF(-1, 0, width + 2, band.height)));
                const double lead = band.offset > 0 ? TReportPagination::continuedTop : 0;
                // Moves the row's top up so that the slice falls into the part. With top 20,
                // offset 200 and height 100.8 the row begins at 20 + 0.8 - 200 = -179.2, its
                // millimetre 200 lands at 20.8, and the slice runs from 200 to 300.
                canvas.setBand(band.top + lead - band.offset, width, rowHeight);
                canvas.setSlice(band.offset, band.offset + band.height - lead);
            }
            content.paintDetail(canvas, band.row);
            if (part) {
                // Clipping ends and the band returns to the part before the outline is drawn;
                // otherwise the lines would run round the whole row and be clipped. This setBand
                // also ends the slice for the bands that follow.
                painter.setClipping(false);
                canvas.setBand(band.top, width, band.height);
                canvas.outline();
            }
            break;
        }
        case Kind::Summary:
            canvas.leftText(summaryLabelLeft, valueTop, 40, u"Summe:"_s, base);
            for (const Content::Total &total : content.totals)
                canvas.rightText(total.right, valueTop, total.width, total.text, base);
            break;
        case Kind::PageFooter:
            canvas.leftText(footerLabelLeft, footerTop, 60, u"Ausdruck vom:"_s, base);
            // The time comes from the content and not from the clock, so all pages of a run carry
            // the same one.
            canvas.leftText(footerDateLeft, footerTop, 80, printedAtText(content.printedAt), base);
            canvas.leftText(content.pageLabelLeft, footerTop, 40, u"Seite:"_s, base);
            canvas.leftText(content.pageNumberLeft, footerTop, 20, QString::number(pageNumber),
                            base);
            break;
        }
    }
}
