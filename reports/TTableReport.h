#pragma once

#include "reports/TQuickRep.h"

// The measures the portrait table reports share, in millimetres: the box the titles are centred
// in, the tops of the title and of the line under it, a value's top in its row, the inset of a
// value from its column's line and the gap that keeps a text off the line to its left.
namespace TableMeasures {
inline constexpr double boxLeft = 2.1;
inline constexpr double boxRight = 188.7;
inline constexpr double titleTop = 0.8;
inline constexpr double subtitleTop = 9.3;
inline constexpr double valueTop = 0.8;
inline constexpr double inset = 1.5;
inline constexpr double gap = 0.4;
} // namespace TableMeasures

// A portrait report of one kind of data, whose content is the same on every device.
template<typename Data> class TTableReport : public TQuickRep {
public:
    // Every page onto device, as it is set up (pageLayout() gives the report's own setup).
    // False when the device cannot be painted on.
    bool paint(QPagedPaintDevice &device, const Data &data) const {
        return paintContent(device, content(data));
    }
    // Onto printer as the print dialog left it, the document named data.title; see
    // TQuickRep::PageProgress. False when cancelled or when the printer fails.
    bool print(QPrinter &printer, const Data &data, const PageProgress &progress = {}) const {
        return printContent(printer, data.title, content(data), progress);
    }

protected:
    TTableReport() : TQuickRep(QPageLayout::Portrait) {}

    virtual Content content(const Data &data) const = 0;
};
