/*
 * Lists the backup copies of the connected database and puts the chosen one in its place. open()
 * rebuilds the list and stores the file and time of a copy in its item, where PVOfficeButton1Click
 * reads them back. After the question is confirmed, the click restores the file, closes the dialog
 * and only then emits restored, so listeners find the new file in place.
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
    : TEditorWindow(mainWindow, QSize(453, 207)), mConnection(connection), mMainWindow(mainWindow),
      mClock(std::move(clock)) {
    setWindowTitle(u"Sicherung wiederherstellen"_s);
    QWidget *panel = background();
    PVOfficeButton86 = makeTitle(u" Sicherung wiederherstellen:"_s, QRect(5, 5, 443, 20), false);

    CopyList = new QTreeWidget(panel);
    CopyList->setGeometry(8, 32, 321, 170);
    CopyList->setRootIsDecorated(false);
    CopyList->setHeaderLabels({u"Datum"_s, u"Uhrzeit"_s, u"Einträge"_s, u"Neuester Eintrag"_s});
    CopyList->header()->setStretchLastSection(true);
    CopyList->setColumnWidth(0, 75);
    CopyList->setColumnWidth(1, 55);
    CopyList->setColumnWidth(2, 60);
    CopyList->setAccessibleName(u"Sicherungen"_s);
    // Activating a row, for instance with Enter, takes the same path as the button, including the
    // question.
    connect(CopyList, &QTreeWidget::itemActivated, this,
            guarded([this] { PVOfficeButton1Click(); }));

    PVOfficeButton1 = makeCommandButton(u"Wiederherstellen"_s, QRect(336, 32, 111, 20),
                                        [this] { PVOfficeButton1Click(); });
    PVOfficeButton88 = makeCommandButton(u"Schließen"_s, QRect(336, 182, 111, 20),
                                         [this] { PVOfficeButton88Click(); });
    setCancelButton(PVOfficeButton88);
}

QString TRestoreForm::noCopiesText() {
    return u"Es gibt noch keine Sicherung dieser Datenbank."_s;
}

QString TRestoreForm::restoreQuestion(const QDateTime &made, const QString &aside) {
    // The native separators are for display only; restore gets the path unconverted. All three
    // texts go in with one call of arg, so a "%1" within the path is not replaced.
    return u"Die Sicherung vom %1 um %2 Uhr wiederherstellen?\n\nDie Datenbank, wie sie jetzt "
           u"ist, wird als '%3' aufbewahrt."_s.arg(made.toString(u"dd.MM.yyyy"_s),
                                                   made.toString(u"HH:mm"_s),
                                                   QDir::toNativeSeparators(aside));
}

void TRestoreForm::open() {
    // The window can be opened repeatedly; without clearing, the copies would be listed twice.
    CopyList->clear();
    for (const BackupRestore::Copy &copy : BackupRestore::copiesOf(mConnection.fileName())) {
        auto *item = new QTreeWidgetItem(CopyList);
        item->setText(0, copy.made.toString(u"dd.MM.yyyy"_s));
        item->setText(1, copy.made.toString(u"HH:mm"_s));
        // A negative count marks a copy whose entries could not be counted. It is still listed and
        // can be chosen.
        item->setText(2, copy.entries < 0 ? u"nicht lesbar"_s : QString::number(copy.entries));
        item->setText(3, copy.newest.toString(u"dd.MM.yyyy"_s));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The data belongs to a column: the file is kept under column 0, the time under column 1.
        // PVOfficeButton1Click must read them with the same numbers.
        item->setData(0, Qt::UserRole, copy.file);
        item->setData(1, Qt::UserRole, copy.made);
    }
    // Selecting the first row lets the button work right away. An empty list has no current item,
    // which the button answers with noCopiesText.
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
    // The name is formed once, before the question, so the name the user confirms is the one used,
    // even if the clock moves on while the box is open.
    const QString aside = BackupRestore::asideName(mConnection.fileName(), mClock());
    if (!confirmationBox(restoreQuestion(item->data(1, Qt::UserRole).toDateTime(), aside)))
        return;
    // If this throws, the dialog is not closed and restored is not emitted.
    BackupRestore::restore(mConnection, item->data(0, Qt::UserRole).toString(), aside);
    closeBack();
    emit restored();
}

void TRestoreForm::PVOfficeButton88Click() {
    closeBack();
}

void TRestoreForm::cancelByClose() {
    PVOfficeButton88Click();
}
