#pragma once

#include "reports/TPeriodReport.h"
#include "reports/TSettlementReport.h"

#include <QObject>

// The report holder, created at program start and never shown. Each report keeps its own
// printer settings (TQuickRep::printer()) for the whole run.
class TPRNForm : public QObject {
    Q_OBJECT

public:
    explicit TPRNForm(QObject *parent = nullptr);

    TPeriodReport QuickRep3{TPeriodReport::Layout::Standard};    // period, portrait
    TPeriodReport QuickRep1{TPeriodReport::Layout::WithRemarks}; // period, landscape
    TSettlementReport QuickRep2;                                 // settlement, portrait
};
