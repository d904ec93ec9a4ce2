#pragma once

#include "editors/TEditorWindow.h"
#include "rules/AccountSettings.h"
#include "store/TDataSetModel.h"
#include "store/TMemoryDataSet.h"

#include <QDate>
#include <QList>

#include <utility>

class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class TDM;
class TMovedDatabase;
class TPVDBGrid;
class TPVOfficeButton;

// The days off of the working-time account: a day or a range of days of Urlaub, Krank or
// Freizeitausgleich is entered (after a question when some of its days hold work), and the
// stored ones are listed, newest first, and can be deleted; below, the vacation days of a year
// and the days carried over into it. Every change is stored at once.
class TDaysOffForm : public TEditorWindow {
    Q_OBJECT

public:
    TDaysOffForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved);

    TPVOfficeButton *Title;
    QDateEdit *FromEdit;
    QDateEdit *ToEdit;
    QComboBox *KindBox;            // Urlaub, Krank, Freizeitausgleich
    TPVOfficeButton *AddButton;    // "Eintragen"
    TPVOfficeButton *DeleteButton; // "Löschen"
    TPVOfficeButton *CloseButton;  // "Schließen"
    TPVDBGrid *Grid;
    QSpinBox *YearBox;                // "Urlaubsjahr"
    QSpinBox *YearDaysBox;            // the year's days; -1 "wie berechnet"
    QSpinBox *CarryOverBox;           // "Übertrag aus dem Vorjahr"
    QLabel *YearHint;                 // what is computed, and last year's rest
    TPVOfficeButton *StoreYearButton; // "Übernehmen"
    // ID (hidden), Von, Bis, Art, Tage of every stored range.
    TMemoryDataSet Liste;
    TDataSetModel ListeDS;

    // Lists the stored days off, disables the main window, shows. Throws EDatabaseError.
    void open();

    void AddButtonClick();
    void DeleteButtonClick();
    void CloseButtonClick();
    void StoreYearButtonClick();

    // Asked before days off of kind are entered over days that hold work (day, worked time).
    static QString workedDaysQuestion(DayOffKind kind,
                                      const QList<std::pair<QDate, double>> &worked);

signals:
    // After days off were added or deleted.
    void changed();

protected:
    void cancelByClose() override;

private:
    void fillList();
    void showYear(); // the stored values of YearBox's year

    TDM &mDM;
    TMovedDatabase &mMoved; // asked before every write
    QWidget *mMainWindow;
};
