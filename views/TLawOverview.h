#pragma once

#include "rules/WorkingTimeLaw.h"
#include "store/TDataSetModel.h"
#include "store/TMemoryDataSet.h"
#include "views/TMonthYearPage.h"

#include <QStringList>

class QLabel;
class TDM;
class TPVDBGrid;

// The page "Arbeitszeitgesetz": what the entries of a month or a year break of §§ 3, 4, 5 and
// 11 ArbZG, in date order, each with its rule, figure and limit; a line says when there is
// nothing. All entries count, whatever their category.
class TLawOverview : public TMonthYearPage {
    Q_OBJECT

public:
    TLawOverview(TDM &dm, QWidget *parent = nullptr);

    QLabel *SettingsLabel; // the rest and the state the checks use
    TPVDBGrid *FindingGrid;
    QLabel *SummaryLabel; // "3 Befunde" or the line saying there are none

    // Datum, Tag (the date alone, for the export), Paragraph, Regel, Wert, Grenze: the texts of
    // each finding.
    TMemoryDataSet Befunde;
    TDataSetModel BefundeDS;
    static const QStringList fields;

    // Checks the chosen month or year.
    void refresh() override;
    // Chooses a period, as the user would, and checks it.
    void showPeriod(Mode mode, int year, int month = 1);

    // Of the last refresh, whatever the controls hold now.
    QString title() const { return mTitle; }       // "Arbeitszeitgesetz März 2027"
    QString subtitle() const { return mSubtitle; } // the settings the checks used
    QString summary() const { return mSummary; }
    const std::vector<WorkingTimeLaw::Finding> &findings() const { return mFindings; }

private:
    TDM &mDM;
    QString mTitle;
    QString mSubtitle;
    QString mSummary;
    std::vector<WorkingTimeLaw::Finding> mFindings;
};
