#pragma once

#include "rules/PayrollBands.h"
#include "store/TDataSetModel.h"
#include "store/TMemoryDataSet.h"
#include "views/TMonthYearPage.h"

#include <QStringList>

class QLabel;
class TDM;
class TPVDBGrid;

// The page "Zuschläge": the hours of the tax-free surcharge bands of § 3b EStG (night, Sunday,
// holiday) of a month or a year, optionally of one category, with the tax-free maximum of each
// band once a basic hourly wage is set; below, each entry of the month (or each month of the
// year) with its hours per band, so that every figure can be checked.
class TPayrollOverview : public TMonthYearPage {
    Q_OBJECT

public:
    TPayrollOverview(TDM &dm, QWidget *parent = nullptr);
    ~TPayrollOverview() override;

    QComboBox *CategoryBox; // names, "ALLE" first
    QLineEdit *WageEdit;    // "Grundlohn je Stunde", empty for none
    QLabel *WageHint;       // what an empty or too high wage means; hidden otherwise
    TPVDBGrid *BandGrid;
    TPVDBGrid *DetailGrid;

    // The bands: Zuschlag, Dauer (h:mm), Stunden (decimal), Steuerfrei (euros, empty without a
    // wage); a last row "Gesamt" with the hours of all bands and the tax-free amounts together.
    TMemoryDataSet Bands;
    TDataSetModel BandsDS;
    // Datum (or the month), Von, Bis and the h:mm of each band, empty where there are none.
    TMemoryDataSet Details;
    TDataSetModel DetailsDS;

    // The category chooser takes its names from another page's chooser (the same model, so
    // categories added there show here too) and its IDs from that page's ID list.
    void shareCategories(QComboBox &names, const QStringList &ids);

    void refresh() override;
    // Takes the wage field's text, once the user has changed it, as the basic wage; a text that
    // is no amount gets a message and stays in the field, nothing is stored.
    void applyWage();

    // Of the last refresh, whatever the controls hold now.
    QString title() const { return mTitle; }       // "Zuschläge: Dezember 2026"
    QString subtitle() const { return mSubtitle; } // the category and the wage
    Mode shownMode() const { return mShownMode; }
    const PayrollBands::Minutes &total() const { return mTotal; }

    // The fields of Bands, and those of the bands in Details in band order.
    static const QStringList bandFields;
    static const QStringList detailFields;

private:
    void showWage();

    TDM &mDM;
    const QStringList *mCategoryIds = nullptr;
    QString mTitle;
    QString mSubtitle;
    PayrollBands::Minutes mTotal{};
    Mode mShownMode = Monatlich;
    QObject *mWageLeftWatch = nullptr;
};
