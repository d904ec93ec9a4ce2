#include "store/TConnection.h"

#include "store/EDatabaseError.h"
#include "store/SearchText.h"

#include <QAtomicInt>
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

QString germanText(const QSqlError &error) {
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
        return u"Die Datenbank ist schreibgeschützt; die Änderung wurde nicht gespeichert."_s;
    case SQLITE_FULL:
        return u"Der Datenträger ist voll; die Änderung wurde nicht gespeichert."_s;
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
    check.exec(u"PRAGMA synchronous = FULL"_s);
    // The period page searches with it; without it that search alone fails, with its message.
    SearchText::registerSqlFunction(handle());
    mFileName = fileName;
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

QString TConnection::errorText(const QSqlError &error) {
    const QString driverText = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return u"%1\n(%2)"_s.arg(germanText(error), driverText);
}
