#pragma once

#include "reports/TQuickRep.h"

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
