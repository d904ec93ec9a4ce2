#pragma once

#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../SettingsScopes.h"
#include "app/TProgram.h"
#include "store/TSettings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSettings>

// The program as main() puts it together, on the database in folder, with settings scopes of
// its own and the clock standing at the tests' moment. start() shows the main window and
// answers every box of the start-up.
class ProgramRun {
public:
    // The save dialog of the database moved away answers what a test sets here; cancelled
    // until then.
    Desktop::Chooser saveDialog = [](QWidget *, const QString &) {
        return QString();
    };

private:
    // Before the program: the main window reads the settings as it is made.
    SettingsScopes mSettings;
    std::unique_ptr<TProgram> mProgram;

public:
    explicit ProgramRun(const QString &folder) : mProgram(programOn(folder, saveDialog)) {}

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
    // The same, its questions answered with the button of that caption.
    QStringList close(const QString &answer) {
        ModalWatcher watcher(answer);
        form->close();
        QCoreApplication::processEvents();
        return watcher.texts;
    }

    TDM &dm = mProgram->dm();
    TMainForm *const form = &mProgram->mainForm();
    TDatenForm *const datenForm = &mProgram->datenForm();
    TExchangeCommands *const exchange = &mProgram->exchange();
    TWTAForm *const wtaForm = &mProgram->wtaForm();
    TClockControl *const clock = &mProgram->clockControl();

private:
    static std::unique_ptr<TProgram> programOn(const QString &folder,
                                               const Desktop::Chooser &saveDialog) {
        TSettings::setDbPath(folder);
        // The file dialog of the start-up is cancelled.
        Desktop desktop = systemDesktop();
        desktop.OpenDialog1 = [](QWidget *, const QString &) {
            return QString();
        };
        desktop.chooseSaveFile = [&saveDialog](QWidget *parent, const QString &suggested) {
            return saveDialog(parent, suggested);
        };
        return std::make_unique<TProgram>(fixedClock(), desktop);
    }
};

inline QByteArray checksum(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}
