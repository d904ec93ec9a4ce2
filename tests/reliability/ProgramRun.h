#pragma once

#include "../ModalWatcher.h"
#include "../SettingsScopes.h"
#include "app/TMainForm.h"
#include "store/TSettings.h"
#include "editors/TDatenForm.h"
#include "store/TDM.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSettings>

// The program as main() puts it together, on the database in folder, with settings scopes of
// its own. start() shows the main window and answers every box of the start-up.
class ProgramRun {
public:
    explicit ProgramRun(const QString &folder) {
        TSettings::setDbPath(folder);
        TMainForm::OpenDialog1 = [](QWidget *, const QString &) {
            return QString();
        };
        form = std::make_unique<TMainForm>(dm);
        datenForm = std::make_unique<TDatenForm>(dm, form.get(), *form->TabSheet2,
                                                 form->WochentagsAufschlag);
    }

    // The texts of the boxes the start-up showed.
    QStringList start() {
        ModalWatcher watcher;
        form->show();
        QCoreApplication::processEvents();
        return watcher.texts;
    }

    // The texts of the boxes the close showed.
    QStringList close() {
        ModalWatcher watcher(QMessageBox::Ok);
        form->close();
        QCoreApplication::processEvents();
        return watcher.texts;
    }

    TDM dm;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TDatenForm> datenForm;

private:
    SettingsScopes mSettings;
};

inline QByteArray checksum(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}
