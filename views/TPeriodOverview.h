#pragma once

#include "store/ViewStatements.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class TDBMemo;
class TDM;
class TLinkLabel;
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
    QLineEdit *SearchEdit;         // a word of the remarks or the category name
    QCheckBox *AllEntriesBox;      // "Alle Einträge": the search over every entry
    TPVDBGrid *PVDBGrid1;
    QLabel *Label3; // the total text; never shown, owned by the page
    TDBMemo *DBMemo1;
    // In the sum bar after an entry was saved where the page does not show it, until the next
    // refresh: "Gespeichert: 01.12.2026 — nicht im angezeigten Zeitraum" and the link
    // "Anzeigen", which shows that day's month.
    QLabel *SavedNote;
    TLinkLabel *SavedLink;

    void PVOfficeButton13Click(); // refresh; throws on a year that is no whole number
    void ComboBox2Change();
    void applyModeRule();
    // Sets the day picker as the program does: no change handler runs.
    void setDay(QDate day);

    // Whether an entry on datum (a date-time value) of category kategorie (0: none) is one the
    // current filters select. Throws on a year that is no whole number.
    bool selects(double datum, int kategorie) const;
    void showSavedElsewhere(QDate day, int kategorie);
    void SavedLinkClick();

    // The statement of the current filters, as the refresh opens it. Throws EConvertError.
    ViewStatements::Statement statement() const;

    // The order of the list, marked in the title of its column; a title click sets it (a
    // second click on the same title reverses it) and refreshes.
    const ViewStatements::Order &order() const { return mOrder; }
    void setOrder(const ViewStatements::Order &order);
    void TitleClick(int pos);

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

    // The position of the column showing the order's field, -1 when none does.
    int orderColumn() const;

    TDM &mDM;
    std::unique_ptr<QLabel> mLabel3;
    ViewStatements::Order mOrder;
    Selection mLastRefresh;
    QDate mSavedDay;
    int mSavedCategory = 0;
};
