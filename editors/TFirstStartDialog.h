#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The question of a start that finds no database: a new, empty one in a folder the user may
// change, an existing sdx.mdb, or the end of the program. Modal. Accepted when a database is
// there to open; rejected ("Beenden", Escape, the close box, a cancelled file dialog) when the
// program is to end.
class TFirstStartDialog : public QDialog {
    Q_OBJECT

public:
    // A folder or file chosen in the desktop's dialog, starting in startFolder; "" = cancelled.
    using Chooser = std::function<QString(QWidget *parent, const QString &startFolder)>;

    // folder: the folder proposed for a new database; openFolder: where the file dialog for an
    // existing one starts; year: the year a new database's views start with. chooseFile picks
    // an existing sdx.mdb, chooseFolder the folder of "Ändern…".
    TFirstStartDialog(const QString &folder, const QString &openFolder, int year,
                      Chooser chooseFile, Chooser chooseFolder, QWidget *parent = nullptr);

    // Once accepted: the folder that holds the database, made here or chosen.
    QString databaseFolder() const { return mDatabaseFolder; }

    QLabel *Explanation;
    QLineEdit *Folder;         // of the new database
    QPushButton *FolderButton; // "Ändern…"
    QPushButton *CreateButton; // "Neue Datenbank anlegen"
    QPushButton *OpenButton;   // "Vorhandene Datenbank öffnen…"
    QPushButton *QuitButton;   // "Beenden"

    // A folder that cannot take the database is told of; the question stays open.
    void CreateButtonClick();
    void OpenButtonClick();
    void FolderButtonClick();

private:
    QString mOpenFolder;
    int mYear;
    Chooser mChooseFile;
    Chooser mChooseFolder;
    QString mDatabaseFolder;
};
