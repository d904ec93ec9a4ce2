#pragma once

#include <QString>

#include <functional>

class QUrl;
class QWidget;

// What the program asks of the desktop it runs on: its file dialogs and the opening of an
// address. TProgram hands one to the windows that ask; systemDesktop() asks the desktop itself,
// a test answers in its place.
struct Desktop {
    // A file or folder chosen in a dialog that starts at start (a folder, or the file it
    // suggests); "" = cancelled.
    using Chooser = std::function<QString(QWidget *parent, const QString &start)>;

    Chooser OpenDialog1;    // the file-open dialog of an existing sdx.mdb
    Chooser chooseFolder;   // the folder of a new database
    Chooser chooseSaveFile; // where the open database, its file moved away, is saved
    // Web pages and e-mail addresses; false when no program took it.
    std::function<bool(const QUrl &url)> openUrl;
};

// The desktop's own dialogs and programs.
Desktop systemDesktop();
