#pragma once

#include "rules/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class TConnection;

// Keeps changes from going into a database file that was moved away while the program runs
// (deleted, renamed, replaced). A change that finds the file moved, and the program becoming
// active again with it moved, ask to save the open database to its path again or to a chosen
// file; the program then works on with that file, and the change goes on into it. Cancelled,
// the change is refused and whatever was typed stays in its window.
class TMovedDatabase : public QObject {
    Q_OBJECT

public:
    // The connection must outlive this object; window is the program's main window; clock
    // names a file kept aside.
    TMovedDatabase(TConnection &connection, QWidget *window, Clock clock);
    ~TMovedDatabase() override;

    // Asks when the file has moved; true when the database is in reach again (or never left).
    bool check(bool changePending);

    // The file to save to, asked with a suggestion; "" means cancelled.
    static std::function<QString(QWidget *parent, const QString &suggested)> SaveDialog1;

    // Where a file found at the database's path is kept: "sdx-ersetzt-YYYY-MM-DD-hhmmss.mdb"
    // beside it.
    static QString asideName(const QString &file, const QDateTime &moment);

private:
    bool saveTo(const QString &target);

    TConnection &mConnection;
    QWidget *mWindow;
    Clock mClock;
    bool mAsking = false;
};
