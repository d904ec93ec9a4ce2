#pragma once

#include "rules/Clock.h"
#include "store/TConnection.h"
#include "store/TDataSetModel.h"
#include "store/TEntryTotal.h"
#include "store/TEntryWriter.h"
#include "store/TLawCheck.h"
#include "store/TQueryDataSet.h"
#include "store/TTableDataSet.h"
#include "store/TWorkingTimeAccount.h"

#include <QObject>

#include <functional>
#include <optional>

// The data module: the one connection and every dataset of the program, with the hooks that
// fill calculated fields and keep the total of all entries. It shows nothing itself; windows
// listen to its signals and tell it the settlement mode.
class TDM : public QObject {
    Q_OBJECT

public:
    // clock: the program's one clock, which every window on this data module asks.
    explicit TDM(Clock clock, QObject *parent = nullptr);
    ~TDM() override;

    const Clock &clock() const { return mClock; }

    // Opens folder/sdx.mdb. Throws EDatabaseError.
    void connectTo(const QString &folder);

    // Whether file is a database this program can work with, as the user chose it: named
    // sdx.mdb (only that name is opened in its folder), a database file, every table the start
    // reads there with its columns. Reads only. Throws EDatabaseError with the German reason.
    static void checkDatabaseFile(const QString &file);

    TConnection ADOConnection1;

    TQueryDataSet Daten;
    TQueryDataSet Abrechnung;
    TTableDataSet Aufschlaege;
    TTableDataSet Kategorien;
    TTableDataSet Datentabelle;
    TTableDataSet AbrechTabelle;
    TTableDataSet Ansicht;

    TDataSetModel DatenDS;
    TDataSetModel AbrechnungDS;
    TDataSetModel AufschlaegeDS;
    TDataSetModel KategorienDS;

    // The working-time account; the hooks of Daten tell it which days changed.
    TWorkingTimeAccount Account;
    TLawCheck Law{&ADOConnection1, &Account}; // the Arbeitszeitgesetz on the entries
    // Every entry is written here, whether through Daten or in a batch; it tells the total
    // and the account.
    TEntryWriter Entries;
    // Tells the pages the balance again, e.g. after its settings changed.
    void accountChanged();

    // The selected position of the settlement mode chooser: 0 weekly, 1 monthly, 2 yearly,
    // -1 none. Unset, no position is selected.
    std::function<int()> settlementMode;

    void DatenCalcFields(TDataSet &dataSet);
    void DatenAfterPost(TDataSet &dataSet);

    // The total of all entries reads every entry once. Start-up shows its rows first: from
    // holdTotal() until releaseTotal() an opening of Daten tells no total (the refresh that
    // opens it puts its own sum in its place at once); every change still does.
    // releaseTotal() reads the values then, so that the first change need not, and tells only
    // the account's balance, which the opening left out too. Throws EDatabaseError.
    void holdTotal() { mTotalHeld = true; }
    void releaseTotal();
    void AbrechnungCalcFields(TDataSet &dataSet);
    void KategorienAfterScroll(TDataSet &dataSet);

    static QString monthName(int month); // "Januar " … "Dezember ", empty outside 1 … 12
    // KatBez of an entry whose category no longer exists.
    static QString deletedCategoryText();

private:
    Clock mClock;
    // Takes the place of a walk over every row of Daten on every change.
    TEntryTotal mAllEntries;
    bool mTotalHeld = false;

signals:
    // The total of all entries, a duration in days, after every change of Daten.
    void totalChanged(double total);
    // The balance of the working-time account after every change of Daten or of the account;
    // none while no account is kept or the file has no account tables.
    void balanceChanged(std::optional<double> balance);
    // The account tables are there but cannot be read; no balance follows until they can.
    void balanceUnreadable();
    // Whether the category on which Kategorien stands is shown in the choosers.
    void categoryVisibleChanged(bool visible);
};
