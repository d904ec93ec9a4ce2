/*
 * Fills a Desktop with functions that run Qt's file dialogs and pass addresses to
 * QDesktopServices. Each chooser blocks until its dialog is closed.
 */
#include "app/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString databaseFileDialog(QWidget *parent, const QString &startFolder) {
    QFileDialog dialog(parent, QString(), startFolder, u"Stundix light (sdx.mdb)"_s);
    // Limits the choice to one file that exists, so the first selected file is the whole answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}

QString folderDialog(QWidget *parent, const QString &startFolder) {
    return QFileDialog::getExistingDirectory(parent, u"Ordner der neuen Datenbank"_s, startFolder);
}

QString saveFileDialog(QWidget *parent, const QString &suggested) {
    return QFileDialog::getSaveFileName(parent, u"Datenbank speichern unter"_s, suggested,
                                        u"Stundix Light (sdx.mdb)"_s);
}

} // namespace

Desktop systemDesktop() {
    // Designated initialisers must keep the order in which Desktop declares its members.
    return {.OpenDialog1 = databaseFileDialog,
            .chooseFolder = folderDialog,
            .chooseSaveFile = saveFileDialog,
            .openUrl = &QDesktopServices::openUrl};
}
