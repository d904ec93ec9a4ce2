/*
 * Sets up the program's datasets on one connection and keeps the figures derived from them up to
 * date. A written entry takes two paths: the writer's signal first corrects the running total and
 * marks the affected days in the account, then the hooks of Daten read both and emit them to the
 * pages. The hooks compute nothing from the change itself, so they tell the right figures only if
 * the writer's signal has arrived before them. Calculated fields are filled by hooks too, and the
 * settlement texts also depend on the mode the windows supply.
 */
#include "store/TDM.h"

#include "rules/SurchargeInput.h"
#include "rules/TimeArithmetic.h"
#include "store/AccountSchema.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

TFieldDef of(const QString &name, TFieldType type, Qt::Alignment alignment = Qt::AlignLeft) {
    TFieldDef def;
    def.name = name;
    def.type = type;
    def.alignment = alignment;
    return def;
}

TFieldDef text(const QString &name, int size, Qt::Alignment alignment = Qt::AlignLeft) {
    TFieldDef def = of(name, TFieldType::String, alignment);
    def.size = size;
    return def;
}

// A surcharge text, shown with two decimals whatever was typed.
TFieldDef surcharge(const QString &name, int size) {
    TFieldDef def = text(name, size, Qt::AlignRight);
    def.displayText = surchargeDisplayText;
    return def;
}

// Dates, clock times and the duration Gesamt share this one field type; only the format tells them
// apart.
TFieldDef dateTime(const QString &name, const QString &format) {
    TFieldDef def = of(name, TFieldType::DateTime, Qt::AlignRight);
    def.displayFormat = format;
    return def;
}

// The value does not come from the table: the OnCalcFields hook of the dataset has to set it,
// under exactly this name.
TFieldDef calculated(const QString &name, int size, Qt::Alignment alignment = Qt::AlignLeft) {
    TFieldDef def = text(name, size, alignment);
    def.kind = TFieldKind::Calculated;
    return def;
}

// The value of keyField is looked for in lookupKeyField of the other dataset, and resultField of
// the row found is shown. For KatBez, an entry with Kategorie 3 shows the Bezeichnung of the row
// in Kategorien whose ID is 3. The dataset is only pointed to, so it must live as long as the
// field.
TFieldDef lookup(const QString &name, int size, const QString &keyField, TDataSet *dataSet,
                 const QString &lookupKeyField, const QString &resultField) {
    TFieldDef def = text(name, size);
    def.kind = TFieldKind::Lookup;
    def.keyField = keyField;
    def.lookupDataSet = dataSet;
    def.lookupKeyField = lookupKeyField;
    def.lookupResultField = resultField;
    return def;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// Account is declared before mClock and so receives clock before it is moved from; declaring
// mClock first would hand Account a moved-from clock.
TDM::TDM(Clock clock, QObject *parent)
    : QObject(parent), Daten(u"Daten"_s, &ADOConnection1),
      Abrechnung(u"Abrechnung"_s, &ADOConnection1),
      Aufschlaege(u"Aufschlaege"_s, u"Aufschlaege"_s, &ADOConnection1),
      Kategorien(u"Kategorien"_s, u"Kategorien"_s, &ADOConnection1),
      Datentabelle(u"Datentabelle"_s, u"Datentabelle"_s, &ADOConnection1),
      AbrechTabelle(u"AbrechTabelle"_s, u"AbrechnTabelle"_s, &ADOConnection1),
      Ansicht(u"Ansicht"_s, u"Ansicht"_s, &ADOConnection1), DatenDS(&Daten),
      AbrechnungDS(&Abrechnung), AufschlaegeDS(&Aufschlaege), KategorienDS(&Kategorien),
      Account(&ADOConnection1, clock), Entries(ADOConnection1), mClock(std::move(clock)),
      mAllEntries(&ADOConnection1) {
    using enum TFieldType;

    Daten.SQL = {u"Select * From Daten"_s};
    Daten.addField(of(u"ID"_s, AutoInc));
    Daten.addField(dateTime(u"Datum"_s, u"dd.MM.yyyy"_s));
    Daten.addField(dateTime(u"Von"_s, u"HH:mm"_s));
    Daten.addField(dateTime(u"Bis"_s, u"HH:mm"_s));
    Daten.addField(dateTime(u"Gesamt"_s, u"HH:mm"_s));
    for (const QString &name : {u"KW"_s, u"Tag"_s, u"Monat"_s, u"Jahr"_s})
        Daten.addField(of(name, Integer));
    Daten.addField(of(u"Bemerkungen"_s, Memo));
    Daten.addField(of(u"Wochentag"_s, Integer));
    Daten.addField(surcharge(u"Aufschlag"_s, 6));
    Daten.addField(calculated(u"AnzeigeGesamt"_s, 8, Qt::AlignRight));
    Daten.addField(of(u"Kategorie"_s, Integer));
    TFieldDef katBez =
        lookup(u"KatBez"_s, 255, u"Kategorie"_s, &Kategorien, u"ID"_s, u"Bezeichnung"_s);
    katBez.lookupMissingText = deletedCategoryText();
    Daten.addField(katBez);
    Daten.addField(calculated(u"GesBez"_s, 50, Qt::AlignRight));
    Daten.OnCalcFields = [this](TDataSet &d) {
        DatenCalcFields(d);
    };
    Daten.AfterOpen = [this](TDataSet &d) {
        if (!mTotalHeld)
            DatenAfterPost(d);
    };
    // Unlike an opening, a refresh does not look at mTotalHeld and tells the total even while it
    // is held.
    Daten.AfterRefresh = [this](TDataSet &d) {
        DatenAfterPost(d);
    };
    // The total and the account hear of every entry written from its writer; the hooks only
    // tell the pages.
    for (TDataSet::Event *event :
         {&Daten.AfterInsert, &Daten.AfterEdit, &Daten.AfterPost, &Daten.AfterDelete})
        *event = [this](TDataSet &d) {
            DatenAfterPost(d);
        };
    Daten.setRowWriter(&Entries);
    connect(&Entries, &TEntryWriter::entriesWritten, this,
            [this](const std::vector<TEntryWriter::Change> &changes) {
                // Whole days, each named once however many entries of a batch fall on it. An entry
                // moved from day 45000 to day 45002 names both, since the time worked changes on
                // each; a new entry has no before, a deleted one no after.
                std::set<double> days;
                for (const TEntryWriter::Change &change : changes) {
                    if (change.after) {
                        mAllEntries.posted(change.id, change.after->gesamt);
                        // The time of day is cut off: 45000.75 and 45000.25 are both day 45000.
                        days.insert(std::floor(change.after->datum));
                    } else {
                        mAllEntries.deleted(change.id);
                    }
                    if (change.before)
                        days.insert(std::floor(change.before->datum));
                }
                for (const double day : days)
                    Account.worked().changed(day);
            });

    // The fields and the hook below read the aliases AZeit and ASum, so a statement put in place
    // of this one must keep both names.
    Abrechnung.SQL = {u"Select Monat as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                      u"Group by Monat"_s};
    Abrechnung.addField(calculated(u"Anzeigezeitraum"_s, 50));
    Abrechnung.addField(calculated(u"AnzeigeGesamt"_s, 50, Qt::AlignRight));
    Abrechnung.addField(of(u"AZeit"_s, Integer));
    Abrechnung.addField(of(u"ASum"_s, Float));
    Abrechnung.OnCalcFields = [this](TDataSet &d) {
        AbrechnungCalcFields(d);
    };

    for (int i = 0; i <= 6; ++i)
        Aufschlaege.addField(surcharge(u"WT%1"_s.arg(i), 50));

    Kategorien.addField(of(u"ID"_s, AutoInc));
    Kategorien.addField(text(u"Bezeichnung"_s, 255));
    Kategorien.addField(surcharge(u"Aufschlag"_s, 50));
    Kategorien.addField(of(u"Visible"_s, Boolean));
    Kategorien.AfterScroll = [this](TDataSet &d) {
        KategorienAfterScroll(d);
    };

    for (int i = 1; i <= 6; ++i)
        Datentabelle.addField(text(u"Feld%1"_s.arg(i), 50));
    for (int i = 1; i <= 6; ++i)
        Datentabelle.addField(of(u"Width%1"_s.arg(i), Integer));

    for (int i = 1; i <= 2; ++i)
        AbrechTabelle.addField(text(u"Feld%1"_s.arg(i), 50));
    for (int i = 1; i <= 2; ++i)
        AbrechTabelle.addField(of(u"Width%1"_s.arg(i), Integer));

    for (const QString &name :
         {u"DeckAnzeige"_s, u"DeckMonat"_s, u"DeckKat"_s, u"AbrechAnzeige"_s, u"AbrechKat"_s})
        Ansicht.addField(of(name, Integer));
    Ansicht.addField(text(u"DeckJahr"_s, 50));
    Ansicht.addField(text(u"AbrechJahr"_s, 50));
}

TDM::~TDM() {
    ADOConnection1.BeforeWrite = nullptr; // a daily copy being written is finished first
    // The datasets close before the connection does: a statement still reading would keep the
    // connection from taking back the write-ahead log.
    for (TDataSet *dataSet :
         std::initializer_list<TDataSet *>{&Daten, &Abrechnung, &Aufschlaege, &Kategorien,
                                           &Datentabelle, &AbrechTabelle, &Ansicht})
        dataSet->Close();
    ADOConnection1.Close();
}

void TDM::connectTo(const QString &folder) {
    // Figures kept from an earlier file must not be answered for the new one. Done before opening,
    // this holds even when the opening throws.
    Account.invalidate();
    // Open() closes the current file first, so after a failure here no database is connected.
    ADOConnection1.Open(Schema::databaseFile(folder));
    // A restored daily copy comes without the views' indexes.
    Schema::createMissingIndexes(ADOConnection1.database());
}

void TDM::checkDatabaseFile(const QString &file) {
    const QFileInfo info(file);
    // The comparison is case-sensitive, and a wrong name is refused before the file is touched.
    if (info.fileName() != QString::fromUtf16(Schema::fileName))
        throw EDatabaseError(
            u"Die Datei '%1' heißt nicht %2. Stundix Light öffnet in einem Ordner nur die Datei "
            u"%2; benennen Sie die Datei um, oder wählen Sie eine Datei %2."_s.arg(
                QDir::toNativeSeparators(file), QString::fromUtf16(Schema::fileName)));
    // A data module of its own, with its own connection, leaves the database in use alone. Its
    // destructor closes the file again, also when a check throws.
    TDM probe(Clock{});
    probe.holdTotal(); // the tables are read, not summed
    // One row is enough to see that the table can be read, however many entries it holds.
    probe.Daten.SQL = {u"Select * From Daten Limit 1"_s};
    // Opened directly and not through connectTo(), which would create missing indexes and so write
    // to the file being checked.
    probe.ADOConnection1.Open(file);
    for (TDataSet *dataSet : std::initializer_list<TDataSet *>{
             &probe.Aufschlaege, &probe.Kategorien, &probe.Daten, &probe.Datentabelle,
             &probe.AbrechTabelle, &probe.Ansicht}) {
        dataSet->Open();
        dataSet->Close();
    }
}

void TDM::DatenCalcFields(TDataSet &dataSet) {
    // Gesamt is a date-time field read as a number of days: 0.25 is six hours.
    const QString t = DauerText(dataSet.FieldByName(u"Gesamt"_s)->AsFloat());
    dataSet.FieldByName(u"AnzeigeGesamt"_s)->setAsString(t);
    dataSet.FieldByName(u"GesBez"_s)->setAsString(t);
}

// The dataset is ignored, because the total covers all entries and not just the rows Daten shows.
// A failure to read the total reaches the caller, while one to read the balance ends in
// accountChanged().
void TDM::DatenAfterPost(TDataSet &) {
    emit totalChanged(mAllEntries.total());
    accountChanged();
}

void TDM::releaseTotal() {
    // Cleared before the reading below, so that later openings tell the total even if that reading
    // throws.
    mTotalHeld = false;
    mAllEntries.total();
    // The start-up refresh left the balance out too.
    accountChanged();
}

// Ends in one of three answers: a balance, an empty balance when there is no account, or
// balanceUnreadable().
void TDM::accountChanged() {
    std::optional<double> balance;
    // The balance is an addition; a failure to read it must not stop the change of an entry.
    try {
        if (Account.kept())
            balance = Account.balance();
    } catch (const EDatabaseError &) {
        // Without the tables (a file the program could not extend) there is no account; the
        // start said why.
        bool present = true;
        try {
            present = AccountSchema::present(ADOConnection1);
        } catch (const EDatabaseError &) {
            // Not even that can be read: the tables may well be there.
        }
        if (present) {
            // Returning here keeps an empty balance from following, which the pages would take for
            // no account.
            emit balanceUnreadable();
            return;
        }
    }
    emit balanceChanged(balance);
}

void TDM::AbrechnungCalcFields(TDataSet &dataSet) {
    const int zeit = dataSet.FieldByName(u"AZeit"_s)->AsInteger();
    QString zeitraum;
    // Calling an unset std::function throws, so it is tested first and counts as -1. The mode
    // decides how AZeit is read and must match the grouping of the query: 12 becomes
    // "Kalenderwoche: 12" in mode 0 and "Dezember " in mode 1.
    switch (settlementMode ? settlementMode() : -1) {
    case 0:
        zeitraum = u"Kalenderwoche: "_s + QString::number(zeit);
        break;
    case 1:
        zeitraum = monthName(zeit);
        break;
    case 2:
        zeitraum = u"Jahr: "_s + QString::number(zeit);
        break;
    default:
        break;
    }
    // Without a mode, or with a month outside 1 to 12, the field is left unset.
    if (!zeitraum.isEmpty())
        dataSet.FieldByName(u"Anzeigezeitraum"_s)->setAsString(zeitraum);
    // ASum adds up days, so 1.5 stands for 36 hours.
    dataSet.FieldByName(u"AnzeigeGesamt"_s)
        ->setAsString(DauerText(dataSet.FieldByName(u"ASum"_s)->AsFloat()));
}

void TDM::KategorienAfterScroll(TDataSet &dataSet) {
    emit categoryVisibleChanged(dataSet.FieldByName(u"Visible"_s)->AsBoolean());
}

QString TDM::deletedCategoryText() {
    return u"(gelöschte Kategorie)"_s;
}

QString TDM::monthName(int month) {
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    const QString name = ::monthName(month);
    return name.isEmpty() ? name : name + u' ';
}
