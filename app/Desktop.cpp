#include "app/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString databaseFileDialog(QWidget *parent, const QString &startFolder) {
    QFileDialog dialog(parent, QString(), startFolder, u"Stundix light (sdx.mdb)"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}

QString folderDialog(QWidget *parent, const QString &startFolder) {
    return QFileDialog::getExistingDirectory(parent, u"Ordner der neuen Datenbank"_s, startFolder);
}

} // namespace

Desktop systemDesktop() {
    return {.OpenDialog1 = databaseFileDialog,
            .chooseFolder = folderDialog,
            .openUrl = &QDesktopServices::openUrl};
}
