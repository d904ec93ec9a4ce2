#include "store/BackupRestore.h"

#include "rules/TimeArithmetic.h"
#include "store/DurableFiles.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TBackup.h"
#include "store/TConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// SQLite usually hands out a handle even when opening fails, so a non-null result does not prove
// the file is readable; that shows with the first statement. Such a handle must be closed too,
// which Handle does.
Handle openRaw(const QString &file, int flags) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    return Handle(db, sqlite3_close);
}

// The first column of the first row of sql, or an invalid value.
QVariant first(sqlite3 *db, const char *sql) {
    // Two kinds of nothing are kept apart: a failed statement or no row gives an invalid QVariant,
    // an SQL NULL a valid one that is null. copiesOf relies on this.
    sqlite3_stmt *raw = nullptr;
    QVariant value;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) == SQLITE_OK &&
        sqlite3_step(raw) == SQLITE_ROW)
        value = sqlite3_column_type(raw, 0) == SQLITE_NULL
                    ? QVariant(QMetaType::fromType<QString>())
                    : QVariant(QString::fromUtf8(
                          reinterpret_cast<const char *>(sqlite3_column_text(raw, 0))));
    // Must come after the text has been copied into value, as it frees the column's memory, and
    // before the handle is closed, as sqlite3_close refuses while a statement is open. A null
    // statement is accepted.
    sqlite3_finalize(raw);
    return value;
}

// True when no other connection holds the file open. A program of ours keeps it in
// write-ahead mode, whose log the closing of the last connection takes back, and holds a lock
// on it for as long as it is open, so an exclusive lock is then not granted.
bool aloneWith(const QString &file) {
    if (QFileInfo::exists(file + u"-wal"_s))
        return false;
    // Without the create flag, so that a missing file is not made by the test.
    const Handle db = openRaw(file, SQLITE_OPEN_READWRITE);
    if (!db)
        return false;
    // No waiting: a lock held by someone else is to be reported at once.
    sqlite3_busy_timeout(db.get(), 0);
    const bool alone = sqlite3_exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return alone;
}

} // namespace

namespace {

// What a copy holds, made at the moment its name stands for.
BackupRestore::Copy describe(const QString &file, const QDateTime &made) {
    BackupRestore::Copy copy;
    copy.file = file;
    copy.made = made;
    if (const Handle db = openRaw(file, SQLITE_OPEN_READONLY)) {
        const QVariant count = first(db.get(), "SELECT COUNT(*) FROM Daten");
        if (count.isValid()) {
            copy.entries = count.toInt();
            const QVariant newest = first(db.get(), "SELECT MAX(Datum) FROM Daten");
            if (!newest.isNull())
                copy.newest = dateTimeFromValue(newest.toDouble()).date();
        }
    }
    return copy;
}

QDateTime stampOf(const QString &file, const QRegularExpression &name) {
    return QDateTime::fromString(name.match(QFileInfo(file).fileName()).captured(1),
                                 u"yyyy-MM-dd-HHmmss"_s);
}

// The daily copies in folder, newest first, as kind.
QList<BackupRestore::Copy> copiesIn(const QString &folder, BackupRestore::Copy::Kind kind) {
    static const QRegularExpression stamp(uR"(^sdx-(\d{4}-\d{2}-\d{2}-\d{6})\.mdb$)"_s);
    QList<BackupRestore::Copy> copies;
    const QStringList files = TBackup::copiesIn(folder);
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        copies << describe(*it, stampOf(*it, stamp));
        copies.last().kind = kind;
    }
    return copies;
}

} // namespace

QList<BackupRestore::Copy> BackupRestore::copiesOf(const QString &databaseFile) {
    return copiesIn(TBackup::folderOf(databaseFile), Copy::Kind::Daily);
}

QList<BackupRestore::Copy> BackupRestore::copiesNamedAhead(const QString &databaseFile) {
    return copiesIn(TBackup::asideFolderOf(databaseFile), Copy::Kind::NamedAhead);
}

QList<BackupRestore::Copy> BackupRestore::statesBeforeRestoring(const QString &databaseFile) {
    static const QRegularExpression stamp(
        uR"(^sdx-vor-Wiederherstellung-(\d{4}-\d{2}-\d{2}-\d{6})\.mdb$)"_s);
    const QDir folder = QFileInfo(databaseFile).absoluteDir();
    // The moment in the name sorts like the moments it stands for.
    const QStringList names = folder.entryList({u"sdx-vor-Wiederherstellung-*.mdb"_s}, QDir::Files,
                                               QDir::Name | QDir::Reversed);
    QList<Copy> states;
    for (const QString &name : names) {
        if (!stamp.match(name).hasMatch())
            continue;
        Copy state = describe(folder.filePath(name), stampOf(name, stamp));
        state.kind = Copy::Kind::BeforeRestore;
        states << state;
    }
    return states;
}

int BackupRestore::entriesIn(const QString &file) {
    return describe(file, {}).entries;
}

QString BackupRestore::asideName(const QString &databaseFile, const QDateTime &moment) {
    return QFileInfo(databaseFile)
        .absoluteDir()
        .filePath(
            u"sdx-vor-Wiederherstellung-%1.mdb"_s.arg(moment.toString(u"yyyy-MM-dd-HHmmss"_s)));
}

void BackupRestore::restore(TConnection &connection, const QString &copy, const QString &aside) {
    const QString file = connection.fileName();
    const QString failure = u"Die Sicherung '%1' kann nicht wiederhergestellt werden:\n"_s.arg(
        QDir::toNativeSeparators(copy));
    const auto reopen = [&connection, &file] {
        connection.Open(file);
        Schema::createMissingIndexes(connection.database());
    };

    // Closed, the file stands alone again unless another program still uses it.
    connection.Close();
    if (!aloneWith(file)) {
        reopen();
        throw EDatabaseError(failure + u"Die Datenbank ist noch in einem anderen Programm "
                                       u"geöffnet. Bitte beenden Sie es und versuchen Sie es "
                                       u"noch einmal."_s);
    }
    // The copy is checked where it will lie before anything of the file is moved.
    const QString incoming = file + u".neu"_s;
    QFile::remove(incoming);
    QString check;
    // Whoever could reach the file reaches the restored one.
    if (!QFile::copy(copy, incoming) ||
        !DurableFiles::setAccess(incoming, DurableFiles::accessOf(file)) ||
        !DurableFiles::syncFile(incoming))
        check = u"Die Datei kann nicht kopiert werden."_s;
    else if (const Handle db = openRaw(incoming, SQLITE_OPEN_READONLY); !db)
        check = u"Die Sicherung kann nicht geöffnet werden."_s;
    else if (const QString result = first(db.get(), "PRAGMA quick_check(1)").toString();
             result != u"ok"_s)
        check = u"Die Sicherung ist beschädigt (%1)."_s.arg(result);
    if (!check.isEmpty()) {
        QFile::remove(incoming);
        reopen();
        throw EDatabaseError(failure + check);
    }

    QStringList moved;
    bool ok = true;
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
        if (ok && QFileInfo::exists(file + suffix)) {
            ok = DurableFiles::renameInto(file + suffix, aside + suffix);
            if (ok)
                moved << suffix;
        }
    if (ok)
        ok = DurableFiles::renameInto(incoming, file);
    if (!ok) {
        // Everything back as it was.
        for (const QString &suffix : std::as_const(moved))
            DurableFiles::renameInto(aside + suffix, file + suffix);
        QFile::remove(incoming);
        reopen();
        throw EDatabaseError(
            failure + u"Die Dateien im Ordner '%1' können nicht umbenannt "
                      u"werden."_s.arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    }
    reopen();
}
