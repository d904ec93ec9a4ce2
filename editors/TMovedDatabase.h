#pragma once

#include "rules/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TConnection;

// Keeps changes from going into a database file that was moved away while the program runs
// (deleted, renamed, replaced). Every handler that writes asks ensureInReach() before its write
// begins, the program becoming active again and its end ask too: the open database can be saved
// to its path again or to a chosen file, and the program works on with that file. The store
// itself only refuses a write into a moved file; no question runs inside a write.
class TMovedDatabase : public QObject {
    Q_OBJECT

public:
    // The file to save to, asked with a suggestion (sdx.mdb in the database's folder); ""
    // means cancelled.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &suggested)>;

    // The connection must outlive this object; window is the program's main window; clock
    // names a file kept aside; saveDialog is asked by "Speichern unter …", which a question
    // without one does not offer (a window that never asks needs none).
    TMovedDatabase(TConnection &connection, QWidget *window, Clock clock,
                   SaveDialog saveDialog = {});

    // Before a write: while the file has moved, asks to save the open database again. Throws
    // EDatabaseError (the connection's moved text) when the database stays out of reach; what
    // was typed stays in its window then.
    void ensureInReach();

    // Before the connection closes at the end of the program. True when the program may end:
    // the file is in reach, or the person saved it again or chose to end without saving
    // (then withoutSaving is set, and nothing more is written).
    bool closing(bool &withoutSaving);

    // Where a file found at the database's path is kept: "sdx-ersetzt-YYYY-MM-DD-hhmmss.mdb"
    // beside it.
    static QString asideName(const QString &file, const QDateTime &moment);

signals:
    // The database was saved into folder, another than its own, and works on there.
    void savedElsewhere(const QString &folder);

private:
    enum class Occasion { Activation, Write, Close };
    enum class Answer { Saved, Cancelled, EndWithoutSaving };
    Answer ask(Occasion occasion);
    // The file saveDialog chose; a name other than sdx.mdb is refused with a message and asked
    // again.
    QString chooseTarget();
    bool saveTo(const QString &target);
    // The window a box stands in front of: the open dialog or editor, else the main window.
    QWidget *frontWindow() const;

    // What lies at the database's path, to tell a change of it.
    struct PathState {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const PathState &) const = default;
    };
    PathState pathState() const;

    TConnection &mConnection;
    QWidget *mWindow;
    Clock mClock;
    SaveDialog mSaveDialog;
    bool mAsking = false;
    // The path as it was when the question was cancelled: coming back to the program asks
    // again only once it changed (a write always asks).
    std::optional<PathState> mDeclined;
};
