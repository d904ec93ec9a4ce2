#pragma once

#include "store/ViewStatements.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class TDBMemo;
class TDM;
class TPVDBGrid;
class TPVOfficeButton;
class TUpDown;

// The page "Deckblatt": the entries of one day, month or year, optionally of one category,
// with their total in the title of the duration column and the remarks of the selected entry.
// Every filter change selects again at once.
class TPeriodOverview : public QWidget {
    Q_OBJECT

public:
    enum Mode { Tag, Monat, Jahr };

    TPeriodOverview(TDM &dm, QWidget *parent = nullptr);
    ~TPeriodOverview() override;

    // Holds every refresh back while set (start-up, until the database is open).
    std::function<bool()> refreshBlocked;

    TPVOfficeButton *FilterBar;
    QComboBox *ComboBox2; // mode
    TPVOfficeButton *PVOfficeButton13;
    QDateEdit *DateTimePicker3;
    QComboBox *ComboBox3; // month
    QLineEdit *Edit1;     // year
    TUpDown *UpDown2;
    QComboBox *ComboBox4;  // category names, "ALLE" first
    QStringList ComboBox5; // the category IDs at the same positions, "0" first; never shown
    TPVOfficeButton *PVOfficeButton3;
    QMenu *PopupMenu1;
    QMenu *EntryMenu; // the list's context menu: the entry commands
    QAction *StandardHochformat1;
    QAction *mitBemerkungenQuerformat1;
    TPVOfficeButton *ExportButton; // "Exportieren …"
    TPVOfficeButton *ImportButton; // "Importieren …"
    TPVDBGrid *PVDBGrid1;
    QLabel *Label3; // the total text; never shown, owned by the page
    TDBMemo *DBMemo1;

    void PVOfficeButton13Click(); // refresh; throws on a year that is no whole number
    void ComboBox2Change();
    void applyModeRule();
    // Sets the day picker as the program does: no change handler runs.
    void setDay(QDate day);

    // The statement of the current filters, as the refresh opens it. Throws EConvertError.
    ViewStatements::Statement statement() const;

    // The filters the rows of Daten were last selected with, for what is printed over them.
    // Mode -1 before the first refresh.
    struct Selection {
        int mode = -1;
        QDate day;
        QString monthName;
        QString yearText;
    };
    const Selection &lastRefresh() const { return mLastRefresh; }

    static const QStringList monthNames;

signals:
    void printRequested();
    // The entry commands asked for from the list: its keys and its context menu.
    void addRequested();
    void editRequested();
    void copyRequested();
    void deleteRequested();
    void exportRequested();
    void importRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Gesamt summed over the listed rows, a duration in days.
    double listedTotal() const;

    TDM &mDM;
    std::unique_ptr<QLabel> mLabel3;
    Selection mLastRefresh;
};
