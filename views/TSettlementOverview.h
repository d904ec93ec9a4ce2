#pragma once

#include "store/ViewStatements.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TDM;
class TPVDBGrid;
class TPVOfficeButton;
class TUpDown;

// The page "Abrechnung": summed durations per calendar week or month of one year, or per year
// over all years, optionally of one category, with the grand total in the sum column's title.
class TSettlementOverview : public QWidget {
    Q_OBJECT

public:
    enum Mode { Woechentlich, Monatlich, Jaehrlich };

    TSettlementOverview(TDM &dm, QWidget *parent = nullptr);
    ~TSettlementOverview() override;

    TPVOfficeButton *FilterBar;
    QComboBox *ComboBox1; // mode
    TPVOfficeButton *PVOfficeButton11;
    QLineEdit *Edit2; // year
    TUpDown *UpDown1;
    QComboBox *ComboBox6;  // category names, "ALLE" first
    QStringList ComboBox7; // the category IDs at the same positions, "0" first; never shown
    TPVOfficeButton *PVOfficeButton7;
    TPVOfficeButton *ExportButton; // "Exportieren …"
    TPVDBGrid *PVDBGrid2;
    QLabel *Label7; // the total text; never shown, owned by the page

    void PVOfficeButton11Click(); // refresh; throws on a year that is no whole number
    void ComboBox1Change();
    void applyModeRule();

    // The statement of the current filters, as the refresh opens it. Throws EConvertError.
    ViewStatements::Statement statement() const;

    // The filters the rows of Abrechnung were last selected with, for what is printed over
    // them. Mode and category -1 before the first refresh.
    struct Selection {
        int mode = -1;
        QString yearText;
        int category = -1; // position in ComboBox6
        QString categoryName;
    };
    const Selection &lastRefresh() const { return mLastRefresh; }

signals:
    void printRequested();
    void editRequested();
    void exportRequested();

private:
    // Refreshes when the year field holds another year than the rows were selected for.
    void applyTypedYear();

    TDM &mDM;
    std::unique_ptr<QLabel> mLabel7;
    Selection mLastRefresh;
    QObject *mYearLeft; // refreshes when the year field is left
};
