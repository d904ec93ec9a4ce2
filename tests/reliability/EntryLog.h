#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

// One entry as the store driver writes it and as the checks read it back from the file, and
// the log line format shared by the two: "<word> <op> <id> <values…>", texts in base64 so that
// any character survives, numbers with 17 digits so that they read back exactly.
struct LoggedEntry {
    qint64 id = 0;
    double datum = 0;
    double von = 0;
    double bis = 0;
    double gesamt = 0;
    QString aufschlag;
    QString bemerkungen;
    QVariant kategorie; // null or an int

    friend bool operator==(const LoggedEntry &a, const LoggedEntry &b) {
        return a.id == b.id && a.datum == b.datum && a.von == b.von && a.bis == b.bis &&
               a.gesamt == b.gesamt && a.aufschlag == b.aufschlag &&
               a.bemerkungen == b.bemerkungen && a.kategorie.isNull() == b.kategorie.isNull() &&
               (a.kategorie.isNull() || a.kategorie.toInt() == b.kategorie.toInt());
    }

    QString describe() const {
        return QStringLiteral("#%1 %2 %3 %4 %5 '%6' '%7' %8")
            .arg(id)
            .arg(datum, 0, 'g', 17)
            .arg(von, 0, 'g', 17)
            .arg(bis, 0, 'g', 17)
            .arg(gesamt, 0, 'g', 17)
            .arg(aufschlag, bemerkungen,
                 kategorie.isNull() ? QStringLiteral("null") : kategorie.toString());
    }
};

// A parsed log line. word: "begin", "done", "fail" or "seen"; op: A append, U change, X delete.
struct LogLine {
    QString word;
    QChar op;
    LoggedEntry entry;
    QString text; // the message of a "fail" line
};

inline QByteArray b64(const QString &text) {
    return text.toUtf8().toBase64();
}

inline QString unb64(const QString &text) {
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

inline QByteArray logLine(const char *word, char op, const LoggedEntry &e) {
    return QByteArray(word) + ' ' + op + ' ' + QByteArray::number(e.id) + ' ' +
           QByteArray::number(e.datum, 'g', 17) + ' ' + QByteArray::number(e.von, 'g', 17) + ' ' +
           QByteArray::number(e.bis, 'g', 17) + ' ' + QByteArray::number(e.gesamt, 'g', 17) + " ." +
           b64(e.aufschlag) + " ." + b64(e.bemerkungen) + ' ' +
           (e.kategorie.isNull() ? QByteArray("-") : QByteArray::number(e.kategorie.toInt())) +
           '\n';
}

inline QByteArray failLine(char op, const QString &message) {
    return QByteArray("fail ") + op + " ." + b64(message) + '\n';
}

// Lines cut short by a kill (no line break yet) are left out.
inline QList<LogLine> readLog(const QString &fileName) {
    QList<LogLine> lines;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray all = file.readAll();
    qsizetype from = 0;
    for (qsizetype end; (end = all.indexOf('\n', from)) >= 0; from = end + 1) {
        const QStringList parts =
            QString::fromLatin1(all.mid(from, end - from)).split(QLatin1Char(' '));
        LogLine line;
        line.word = parts.value(0);
        line.op = parts.value(1).isEmpty() ? QChar() : parts.value(1).at(0);
        if (line.word == QLatin1String("fail")) {
            line.text = unb64(parts.value(2).mid(1));
        } else if (parts.size() == 10) {
            LoggedEntry &e = line.entry;
            e.id = parts[2].toLongLong();
            e.datum = parts[3].toDouble();
            e.von = parts[4].toDouble();
            e.bis = parts[5].toDouble();
            e.gesamt = parts[6].toDouble();
            e.aufschlag = unb64(parts[7].mid(1));
            e.bemerkungen = unb64(parts[8].mid(1));
            if (parts[9] != QLatin1String("-"))
                e.kategorie = parts[9].toInt();
        }
        lines << line;
    }
    return lines;
}

// Every entry in a database file, by ID, read through a connection of its own.
inline QMap<qint64, LoggedEntry> readEntries(const QString &fileName,
                                             QString *integrity = nullptr) {
    QMap<qint64, LoggedEntry> entries;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (integrity) {
                *integrity = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next()
                                 ? query.value(0).toString()
                                 : query.lastError().text();
            }
            query.exec(QStringLiteral("SELECT ID, Datum, Von, Bis, Gesamt, Aufschlag, "
                                      "Bemerkungen, Kategorie FROM Daten"));
            while (query.next()) {
                LoggedEntry e;
                e.id = query.value(0).toLongLong();
                e.datum = query.value(1).toDouble();
                e.von = query.value(2).toDouble();
                e.bis = query.value(3).toDouble();
                e.gesamt = query.value(4).toDouble();
                e.aufschlag = query.value(5).toString();
                e.bemerkungen = query.value(6).toString();
                if (!query.value(7).isNull())
                    e.kategorie = query.value(7).toInt();
                entries.insert(e.id, e);
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return entries;
}
