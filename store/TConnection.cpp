#include "store/TConnection.h"

#include "rules/SearchText.h"
#include "store/DurableFiles.h"
#include "store/EDatabaseError.h"
#include "store/SearchFunction.h"
#include "store/SortText.h"
#include "store/StoreLog.h"

#include <QAtomicInt>
#include <QDir>
#include <QTemporaryFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return u"stundix-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

QString germanText(const QSqlError &error, const QString &notDone) {
    const QString driverText = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    static const QRegularExpression noTable(uR"(no such table: (\S+))"_s);
    static const QRegularExpression noColumn(uR"(no such column: (\S+))"_s);
    if (const auto m = noTable.match(driverText); m.hasMatch())
        return u"Die Tabelle '%1' fehlt in der Datenbank."_s.arg(m.captured(1));
    if (const auto m = noColumn.match(driverText); m.hasMatch())
        return u"Die Spalte '%1' gibt es in der Datenbank nicht."_s.arg(m.captured(1));

    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"Die Datenbank ist von einem anderen Programm gesperrt. "
               u"Bitte versuchen Sie es gleich noch einmal."_s;
    case SQLITE_READONLY:
        return u"Die Datenbank ist schreibgeschützt; "_s + notDone;
    case SQLITE_FULL:
        return u"Der Datenträger ist voll; "_s + notDone;
    case SQLITE_IOERR:
        return u"Beim Zugriff auf die Datenbankdatei ist ein Ein-/Ausgabefehler aufgetreten."_s;
    case SQLITE_CORRUPT:
        return u"Die Datenbankdatei ist beschädigt."_s;
    case SQLITE_NOTADB:
        return u"Die Datei ist keine Datenbank."_s;
    case SQLITE_CANTOPEN:
        return u"Die Datenbankdatei kann nicht geöffnet werden."_s;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return u"Der Zugriff auf die Datenbankdatei wurde verweigert."_s;
    default:
        return u"Die Datenbank hat die Anweisung abgelehnt."_s;
    }
}

} // namespace

TConnection::TConnection() : mConnectionName(nextConnectionName()) {}

TConnection::~TConnection() {
    BeforeWrite = nullptr; // what the hook owns may still read the file
    Close();
    QSqlDatabase::removeDatabase(mConnectionName);
}

void TConnection::Open(const QString &fileName) {
    Close();
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw EDatabaseError(u"Die Datenbankdatei '%1' wurde nicht gefunden."_s.arg(fileName));

    QSqlDatabase db = QSqlDatabase::contains(mConnectionName)
                          ? QSqlDatabase::database(mConnectionName, false)
                          : QSqlDatabase::addDatabase(u"QSQLITE"_s, mConnectionName);
    // mode=rw: a file that vanished meanwhile is reported, never silently created.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(u"mode=rw"_s);
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(busyTimeoutMs));

    const QString failure = u"Die Datenbank '%1' kann nicht geöffnet werden: "_s.arg(fileName);
    if (!db.open())
        throw EDatabaseError(failure + errorText(db.lastError()));

    // SQLite reads the header lazily; ask for the schema now so a foreign file fails here.
    QSqlQuery check(db);
    if (!check.exec(u"PRAGMA schema_version"_s) || !check.next()) {
        const QString text = errorText(check.lastError());
        check = QSqlQuery();
        db.close();
        throw EDatabaseError(failure + text);
    }
    // The backup and the totals call SQLite directly on the driver's handle: only sound while
    // both are one library (a driver with its own copy of SQLite would be corrupted by it).
    QString mismatch;
    if (!check.exec(u"SELECT sqlite_source_id()"_s) || !check.next())
        mismatch = sqliteLibraryMismatch(QString());
    else
        mismatch = sqliteLibraryMismatch(check.value(0).toString());
    if (!mismatch.isEmpty()) {
        check = QSqlQuery();
        db.close();
        throw EDatabaseError(failure + mismatch);
    }
    // EXTRA: in rollback-journal mode (the start before the write-ahead log, and at rest) a
    // commit also syncs the folder after deleting the journal, so that a power cut cannot
    // bring the journal back and undo the commit. With the log it is the same as FULL.
    check.exec(u"PRAGMA synchronous = EXTRA"_s);
    // The period page searches with it; without it that search alone fails, with its message.
    SearchText::registerSqlFunction(handle());
    // The period list sorts names with it; without it that order alone fails, with its message.
    SortText::registerSqlCollation(handle());
    mFileName = fileName;
    mAccess = DurableFiles::accessOf(fileName);
    mReadOnly =
        sqlite3_db_readonly(handle(), "main") == 1 || !QFileInfo(info.absolutePath()).isWritable();
    if (mReadOnly)
        qCWarning(lcStore) << "database can only be read:" << fileName;
}

void TConnection::Close() {
    if (!QSqlDatabase::contains(mConnectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(mConnectionName, false);
    if (!db.isOpen())
        return;
    // At rest the file stands alone again (without the write-ahead log the daily copy asks
    // for), to be copied, restored or kept on a read-only medium. While another program still
    // has it open that fails at once, and the log stays for that one.
    if (sqlite3 *raw = handle()) {
        sqlite3_busy_timeout(raw, 0);
        sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    }
    db.close();
}

QString TConnection::readOnlyText() {
    return u"Die Datenbank kann nur gelesen werden, die Datei oder ihr Ordner ist "
           u"schreibgeschützt; die Änderung wurde nicht gespeichert."_s;
}

bool TConnection::Connected() const {
    return QSqlDatabase::contains(mConnectionName) && database().isOpen();
}

void TConnection::useWriteAheadLog() {
    if (sqlite3 *raw = handle())
        sqlite3_exec(raw, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
}

QSqlDatabase TConnection::database() const {
    return QSqlDatabase::database(mConnectionName, false);
}

sqlite3 *TConnection::handle() const {
    const QVariant v = database().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString TConnection::sqliteLibraryMismatch(const QString &driverSourceId) {
    const QString linked = QString::fromLatin1(sqlite3_sourceid());
    if (driverSourceId == linked)
        return QString();
    return u"Der SQLite-Treiber von Qt verwendet eine andere SQLite-Bibliothek (%1) als das "
           "Programm (%2 %3). So kann das Programm nicht sicher mit der Datenbank arbeiten; bitte "
           "Qt und das Programm mit derselben SQLite-Bibliothek installieren."_s.arg(
               driverSourceId.isEmpty() ? u"unbekannt"_s : driverSourceId,
               QString::fromLatin1(sqlite3_libversion()), linked);
}

qint64 TConnection::dataVersion() const {
    sqlite3 *db = handle();
    sqlite3_stmt *stmt = nullptr;
    qint64 version = -1;
    if (db && sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

bool TConnection::fileMoved() const {
    sqlite3 *db = handle();
    int moved = 0;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

QString TConnection::movedText() const {
    return u"Die Datenbankdatei '%1' wurde verschoben, umbenannt oder gelöscht, während das "
           u"Programm lief. Die Änderung wurde nicht gespeichert, damit sie nicht in einer Datei "
           u"landet, die niemand mehr erreicht."_s.arg(QDir::toNativeSeparators(mFileName));
}

void TConnection::beforeWrite() {
    if (fileMoved()) {
        qCWarning(lcStore) << "database file moved away while open:" << mFileName;
        throw EDatabaseError(movedText());
    }
    if (BeforeWrite)
        BeforeWrite();
}

void TConnection::saveAndReopen(const QString &target, const QString &aside) {
    const QString failure = u"Die Datenbank kann nicht als '%1' gespeichert werden:\n"_s.arg(
        QDir::toNativeSeparators(target));
    sqlite3 *db = handle();
    if (!db)
        throw EDatabaseError(failure + u"Die Verbindung zur Datenbank ist nicht geöffnet."_s);
    // VACUUM INTO wants a new or empty file: an empty one of a name nobody else takes.
    QTemporaryFile copy(QFileInfo(target).absoluteDir().filePath(u"sdx-XXXXXX.neu"_s));
    if (!copy.open())
        throw EDatabaseError(failure + copy.errorString());
    copy.close();
    sqlite3_stmt *raw = nullptr;
    const QByteArray name = QFile::encodeName(copy.fileName());
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &raw, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(raw, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(raw);
    }
    const QString vacuumError =
        rc == SQLITE_DONE ? QString()
                          : errorText(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)),
                                                QSqlError::StatementError,
                                                QString::number(sqlite3_extended_errcode(db))));
    sqlite3_finalize(raw);
    if (!vacuumError.isEmpty())
        throw EDatabaseError(failure + vacuumError);
    if (!DurableFiles::syncFile(copy.fileName()))
        throw EDatabaseError(failure +
                             u"Die Datei kann nicht auf den Datenträger geschrieben werden."_s);

    // Whoever could reach the file it replaces reaches this one: the open database's own
    // access, another file's at target, or what a new file in that folder gets.
    const DurableFiles::Access access =
        QFileInfo(target).absoluteFilePath() == QFileInfo(mFileName).absoluteFilePath() ? mAccess
        : QFileInfo::exists(target) ? DurableFiles::accessOf(target)
                                    : DurableFiles::newFileAccess(QFileInfo(target).absolutePath());
    if (!DurableFiles::setAccess(copy.fileName(), access))
        throw EDatabaseError(failure + u"Die Zugriffsrechte der Datei können nicht gesetzt "
                                       u"werden."_s);

    // From here the copy holds everything; a failure keeps it under its own name.
    copy.setAutoRemove(false);
    const QString kept = u"\nDie gespeicherte Datenbank liegt in '%1'."_s.arg(
        QDir::toNativeSeparators(copy.fileName()));
    // Closing first lets the vanished file's log go with it, never onto the file at target.
    Close();
    if (QFileInfo::exists(target) && !DurableFiles::renameInto(target, aside))
        throw EDatabaseError(failure +
                             u"Die Datei an ihrer Stelle kann nicht in '%1' umbenannt "
                             u"werden."_s.arg(QDir::toNativeSeparators(aside)) +
                             kept);
    if (!DurableFiles::renameInto(copy.fileName(), target))
        throw EDatabaseError(failure + u"Die Datei kann nicht umbenannt werden."_s + kept);
    Open(target);
    qCInfo(lcStore) << "open database saved again as" << target;
}

QString TConnection::errorText(const QSqlError &error, const QString &notDone) {
    const QString driverText = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return u"%1\n(%2)"_s.arg(
        germanText(error, notDone.isEmpty() ? u"die Änderung wurde nicht gespeichert."_s : notDone),
        driverText);
}
