/*
 * Asks for a database when the program starts without one: create an empty one in a folder, open
 * an existing file, or quit. The dialog is accepted only after the creation or the check of the
 * file has succeeded, and mDatabaseFolder is set just before that. Failures that arrive as
 * EDatabaseError are shown and leave the dialog open for another try. Both choosers are
 * exchangeable functions, the one for files given to the constructor and the one for folders held
 * in a static member.
 */
#include "editors/TFirstStartDialog.h"

#include "editors/EditorBoxes.h"
#include "widgets/ErrorBox.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TDM.h"
#include "widgets/UiLog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString chooseWithDialog(QWidget *parent, const QString &startFolder) {
    return QFileDialog::getExistingDirectory(parent, u"Ordner der neuen Datenbank"_s, startFolder);
}

// What a user types as on a command line: "~" for the home folder, a relative path from it.
QString typedFolder(const QString &text) {
    // With the home folder /home/u, both "~/Zeiten" and "Zeiten" become /home/u/Zeiten. "~name" is
    // not expanded and counts as a relative path.
    QString folder = text.trimmed();
    if (folder == u"~"_s || folder.startsWith(u"~/"_s))
        folder.replace(0, 1, QDir::homePath());
    // Empty input must stay empty, because resolved against the home folder it would turn into
    // that folder and CreateButtonClick() could not refuse it.
    if (folder.isEmpty())
        return folder;
    return QDir::cleanPath(QDir::home().absoluteFilePath(QDir::fromNativeSeparators(folder)));
}

} // namespace

// Shared by all instances, so replacing it affects every later click on the folder button.
TFirstStartDialog::Chooser TFirstStartDialog::chooseFolder = chooseWithDialog;

TFirstStartDialog::TFirstStartDialog(const QString &folder, const QString &openFolder, int year,
                                     Chooser chooseFile, QWidget *parent)
    : QDialog(parent), mOpenFolder(openFolder), mYear(year), mChooseFile(std::move(chooseFile)) {
    setWindowTitle(u"Datenbank einrichten"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    Explanation =
        new QLabel(u"Stundix Light hat keine Datenbank gefunden. Legen Sie eine neue, "
                   u"leere Datenbank an, oder öffnen Sie eine vorhandene Datei sdx.mdb."_s,
                   this);
    Explanation->setWordWrap(true);
    layout->addWidget(Explanation);

    auto *label = new QLabel(u"&Ordner der neuen Datenbank:"_s, this);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    Folder = new QLineEdit(QDir::toNativeSeparators(folder), this);
    label->setBuddy(Folder);
    FolderButton = new QPushButton(u"Ä&ndern…"_s, this);
    // Buttons in a QDialog are auto-default and take over Return when focused. Switching that off
    // here and below leaves Return with CreateButton.
    FolderButton->setAutoDefault(false);
    row->addWidget(Folder, 1);
    row->addWidget(FolderButton);
    layout->addLayout(row);
    auto *hint = new QLabel(u"Im vorgeschlagenen Ordner findet Stundix Light die Datenbank bei "
                            u"jedem Start von selbst."_s,
                            this);
    hint->setWordWrap(true);
    Folder->setAccessibleDescription(hint->text());
    layout->addWidget(hint);
    layout->addSpacing(8);

    // The box's accepted() and rejected() signals are not connected; the click handlers decide
    // whether the dialog closes, so a failed attempt can keep it open.
    auto *buttons = new QDialogButtonBox(this);
    CreateButton = buttons->addButton(u"Neue Datenbank &anlegen"_s, QDialogButtonBox::AcceptRole);
    OpenButton =
        buttons->addButton(u"&Vorhandene Datenbank öffnen…"_s, QDialogButtonBox::ActionRole);
    QuitButton = buttons->addButton(u"&Beenden"_s, QDialogButtonBox::RejectRole);
    CreateButton->setDefault(true);
    OpenButton->setAutoDefault(false);
    QuitButton->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(CreateButton, &QPushButton::clicked, this, &TFirstStartDialog::CreateButtonClick);
    connect(OpenButton, &QPushButton::clicked, this, &TFirstStartDialog::OpenButtonClick);
    connect(FolderButton, &QPushButton::clicked, this, &TFirstStartDialog::FolderButtonClick);
    connect(QuitButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(qMax(sizeHint().width(), 520), sizeHint().height());
    CreateButton->setFocus(Qt::OtherFocusReason);
}

void TFirstStartDialog::CreateButtonClick() {
    const QString folder = typedFolder(Folder->text());
    if (folder.isEmpty()) {
        showErrorBox(u"Bitte geben Sie den Ordner für die neue Datenbank an."_s);
        Folder->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // Only EDatabaseError is handled here; any other exception leaves this slot.
        Schema::createDatabase(folder, mYear);
    } catch (const EDatabaseError &error) {
        showErrorBox(error.message() + u"\nBitte wählen Sie einen anderen Ordner."_s);
        Folder->setFocus(Qt::OtherFocusReason);
        // The refused path is selected so that typing replaces it at once.
        Folder->selectAll();
        return;
    }
    qCInfo(lcUi) << "new database made at the start:" << Schema::databaseFile(folder);
    mDatabaseFolder = folder;
    accept();
}

void TFirstStartDialog::OpenButtonClick() {
    const QString file = mChooseFile(this, mOpenFolder);
    // Cancelling the file chooser ends the whole dialog like "Beenden"; it does not return to the
    // question.
    if (file.isEmpty()) {
        reject();
        return;
    }
    // A file that cannot serve is said now, and the question stays: stored as the setting, it
    // would end every later start the same way.
    try {
        TDM::checkDatabaseFile(file);
    } catch (const EDatabaseError &error) {
        showErrorBox(error.message() + u"\nBitte wählen Sie eine andere Datei, oder legen Sie "
                                       u"eine neue Datenbank an."_s);
        return;
    }
    // Only the folder is kept, as an absolute path; the file's name is dropped.
    mDatabaseFolder = QFileInfo(file).absolutePath();
    accept();
}

void TFirstStartDialog::FolderButtonClick() {
    const QString current = typedFolder(Folder->text());
    // The proposed folder is made only with the database; the chooser starts where it can.
    QString start = current;
    // Climbs to the nearest folder that exists: for /home/u/a/b with only /home/u present it tries
    // /home/u/a, then stops at /home/u. The last condition ends the loop at a root that does not
    // exist, since a root is its own parent.
    while (!start.isEmpty() && !QFileInfo(start).isDir() && QFileInfo(start).path() != start)
        start = QFileInfo(start).path();
    const QString chosen = chooseFolder(this, start.isEmpty() ? QDir::homePath() : start);
    // An empty result means the chooser was cancelled, and the typed text stays.
    if (!chosen.isEmpty())
        Folder->setText(QDir::toNativeSeparators(chosen));
}
