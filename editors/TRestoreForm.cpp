/*
 * Lists the states the database can be set back to and puts the chosen one in the place of its
 * file. open() fills the list anew and shows the dialog; each row carries its whole Copy record,
 * so a restore works from that record and not from the texts shown. The button and an activated
 * row lead into the same handler, which counts the present entries, finds a free name for the
 * present file, asks, restores, closes and then emits restored().
 */
#include "editors/TRestoreForm.h"

#include "editors/EditorBoxes.h"
#include "store/BackupRestore.h"
#include "store/TConnection.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVOfficeButton.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

TRestoreForm::TRestoreForm(TConnection &connection, QWidget *mainWindow, Clock clock)
    : TEditorWindow(mainWindow, QSize(653, 207)), mConnection(connection), mMainWindow(mainWindow),
      mClock(std::move(clock)) {
    setWindowTitle(u"Sicherung wiederherstellen"_s);
    QWidget *panel = background();
    PVOfficeButton86 = makeTitle(u" Sicherung wiederherstellen:"_s, QRect(5, 5, 643, 20), false);

    CopyList = new QTreeWidget(panel);
    CopyList->setGeometry(8, 32, 521, 170);
    CopyList->setRootIsDecorated(false);
    CopyList->setHeaderLabels(
        {u"Datum"_s, u"Uhrzeit"_s, u"Einträge"_s, u"Neuester Eintrag"_s, u"Stand"_s});
    CopyList->header()->setStretchLastSection(true);
    CopyList->setColumnWidth(0, 75);
    CopyList->setColumnWidth(1, 55);
    CopyList->setColumnWidth(2, 60);
    CopyList->setColumnWidth(3, 110);
    CopyList->setAccessibleName(u"Sicherungen"_s);
    connect(CopyList, &QTreeWidget::itemActivated, this,
            guarded([this] { PVOfficeButton1Click(); }));

    PVOfficeButton1 = makeCommandButton(u"Wiederherstellen"_s, QRect(536, 32, 111, 20),
                                        [this] { PVOfficeButton1Click(); });
    PVOfficeButton88 = makeCommandButton(u"Schließen"_s, QRect(536, 182, 111, 20),
                                         [this] { PVOfficeButton88Click(); });
    setCancelButton(PVOfficeButton88);
}

QString TRestoreForm::noCopiesText() {
    return u"Es gibt noch keine Sicherung dieser Datenbank."_s;
}

// A negative count stands for a file that could not be read, and only 1 takes the singular.
// countsText(-1, 1) gives "Sicherung: nicht lesbar — jetzt: 1 Eintrag".
QString TRestoreForm::countsText(int copy, int current) {
    const auto count = [](int entries) {
        return entries < 0    ? u"nicht lesbar"_s
               : entries == 1 ? u"1 Eintrag"_s
                              : u"%1 Einträge"_s.arg(entries);
    };
    return u"Sicherung: %1 — jetzt: %2"_s.arg(count(copy), count(current));
}

QString TRestoreForm::restoreQuestion(const BackupRestore::Copy &copy, int current,
                                      const QString &aside) {
    const QString day = copy.made.toString(u"dd.MM.yyyy"_s);
    const QString time = copy.made.toString(u"HH:mm"_s);
    QString what;
    switch (copy.kind) {
    case BackupRestore::Copy::Kind::BeforeRestore:
        what =
            u"Den Stand vor der Wiederherstellung vom %1 um %2 Uhr zurückholen?"_s.arg(day, time);
        break;
    case BackupRestore::Copy::Kind::NamedAhead:
        what = u"Die Sicherung „%1 um %2 Uhr“ wiederherstellen? Sie entstand, als die Uhr des "
               u"Rechners vorging; Datum und Uhrzeit ihres Namens stimmen nicht."_s.arg(day, time);
        break;
    case BackupRestore::Copy::Kind::Daily:
        what = u"Die Sicherung vom %1 um %2 Uhr wiederherstellen?"_s.arg(day, time);
        break;
    }
    // arg() binds tighter than +, so it fills only the last text; the parts before it are
    // finished, and a % in them is not taken for a place marker.
    return what + u"\n\n"_s + countsText(copy.entries, current) +
           u"\n\nDie Datenbank, wie sie jetzt ist, wird als '%1' aufbewahrt und danach in dieser "
           u"Liste als Stand vor der Wiederherstellung angeboten; so können Sie diesen Schritt "
           u"zurücknehmen."_s.arg(QDir::toNativeSeparators(aside));
}

void TRestoreForm::addRow(const BackupRestore::Copy &copy) {
    auto *item = new QTreeWidgetItem(CopyList);
    item->setText(0, copy.made.toString(u"dd.MM.yyyy"_s));
    item->setText(1, copy.made.toString(u"HH:mm"_s));
    item->setText(2, copy.entries < 0 ? u"nicht lesbar"_s : QString::number(copy.entries));
    // An invalid date gives an empty text, so the cell stays blank then.
    item->setText(3, copy.newest.toString(u"dd.MM.yyyy"_s));
    item->setText(4, copy.kind == BackupRestore::Copy::Kind::BeforeRestore
                         ? u"Stand vor der Wiederherstellung"_s
                     : copy.kind == BackupRestore::Copy::Kind::NamedAhead
                         ? u"Sicherung, Uhr ging vor"_s
                         : u"Tägliche Sicherung"_s);
    if (copy.kind == BackupRestore::Copy::Kind::BeforeRestore)
        item->setToolTip(4,
                         u"Stand vor der Wiederherstellung vom %1 um %2 Uhr"_s.arg(
                             copy.made.toString(u"dd.MM.yyyy"_s), copy.made.toString(u"HH:mm"_s)));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // PVOfficeButton1Click() reads the record back from this column and role; if the two places
    // differed, it would get a default-made Copy.
    item->setData(0, Qt::UserRole, QVariant::fromValue(copy));
}

void TRestoreForm::open() {
    CopyList->clear();
    for (const BackupRestore::Copy &copy : BackupRestore::copiesOf(mConnection.fileName()))
        addRow(copy);
    for (const BackupRestore::Copy &state :
         BackupRestore::statesBeforeRestoring(mConnection.fileName()))
        addRow(state);
    // Set aside so that they count for no day; still a state someone may want back.
    for (const BackupRestore::Copy &copy : BackupRestore::copiesNamedAhead(mConnection.fileName()))
        addRow(copy);
    // A chosen row lets the button work without a click into the list. An empty list has no
    // current item, and the button then answers with noCopiesText().
    if (CopyList->topLevelItemCount() > 0)
        CopyList->setCurrentItem(CopyList->topLevelItem(0));
    openOver(mMainWindow);
    CopyList->setFocus(Qt::OtherFocusReason);
}

void TRestoreForm::PVOfficeButton1Click() {
    const QTreeWidgetItem *item = CopyList->currentItem();
    if (!item) {
        informationBox(noCopiesText());
        return;
    }
    const auto copy = item->data(0, Qt::UserRole).value<BackupRestore::Copy>();
    // Counted at the click and not when the list was filled, so the question compares with what
    // the file holds now.
    const int current = BackupRestore::entriesIn(mConnection.fileName());
    // Two restores within a second must not keep their states under one name.
    QDateTime moment = mClock();
    // Moves on second by second to a free name: with those for 10:15:30 and 10:15:31 taken,
    // 10:15:32 is used.
    while (QFileInfo::exists(BackupRestore::asideName(mConnection.fileName(), moment)))
        moment = moment.addSecs(1);
    const QString aside = BackupRestore::asideName(mConnection.fileName(), moment);
    // A restore that would lose entries is the one a slip of the key must not do.
    const DefaultAnswer answer =
        copy.entries < current || copy.entries < 0 ? DefaultAnswer::No : DefaultAnswer::Yes;
    // With 12 entries in the copy and 17 in the file the default is No, with 17 and 17 it is Yes.
    // The separate test for a negative count matters when both are -1: neither is less, yet the
    // default must be No.
    if (!confirmationBox(restoreQuestion(copy, current, aside), answer))
        return;
    // If this throws, the dialog stays open and restored() is not emitted.
    BackupRestore::restore(mConnection, copy.file, aside);
    closeBack();
    emit restored();
}

void TRestoreForm::PVOfficeButton88Click() {
    closeBack();
}

void TRestoreForm::cancelByClose() {
    PVOfficeButton88Click();
}
