// Saves entries through the program's own store code and logs each change before it starts
// and after it returned, so that the tests can kill it, run two of it on one file, or let it
// hold a lock.
//
//   storedriver crash <folder> <log> <seed> <yyyy-MM-dd>   until killed
//   storedriver share <folder> <log> <seed> <ms> <tag>     for ms milliseconds
//   storedriver hold  <folder> <ms>                        an exclusive lock for ms
//   storedriver count <folder> <tag>                       "seen <n>": entries tagged so
//   storedriver exec  <folder> <statement>                 one change, as another program

#include "../FixedClock.h"
#include "EntryLog.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TBackup.h"
#include "store/TDM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Texts that a statement spliced together would choke on.
const QStringList aufschlaege{u"0,00"_s, u"12,50"_s, u"';--"_s, u"\"; x"_s, u"100,00"_s};
const QStringList bemerkungen{u"Büro"_s,
                              u"O'Brien; DROP TABLE Daten; --"_s,
                              u"Zeile 1\nZeile 2"_s,
                              u"\" OR 1=1 --"_s,
                              u"100 % ok_"_s,
                              u""_s};

class Log {
public:
    explicit Log(const QString &fileName) : mFile(fileName) {
        // Unbuffered: every line is in the file the moment write returns, kill or not.
        mFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }
    void write(const QByteArray &line) { mFile.write(line); }

private:
    QFile mFile;
};

LoggedEntry current(TDataSet &daten) {
    LoggedEntry e;
    e.id = daten.FieldByName(u"ID"_s)->AsInteger();
    e.datum = daten.FieldByName(u"Datum"_s)->AsFloat();
    e.von = daten.FieldByName(u"Von"_s)->AsFloat();
    e.bis = daten.FieldByName(u"Bis"_s)->AsFloat();
    e.gesamt = daten.FieldByName(u"Gesamt"_s)->AsFloat();
    e.aufschlag = daten.FieldByName(u"Aufschlag"_s)->AsString();
    e.bemerkungen = daten.FieldByName(u"Bemerkungen"_s)->AsString();
    const TField *kategorie = daten.FieldByName(u"Kategorie"_s);
    if (!kategorie->IsNull())
        e.kategorie = kategorie->AsInteger();
    return e;
}

// Fills the row being edited as the entry editor would, from the generator.
void fill(TDataSet &daten, QRandomGenerator &random, const QString &remark) {
    const double datum = valueFromDate(QDate(2026, 1, 1).addDays(random.bounded(365)));
    const double von = random.bounded(1440) / 1440.0;
    const double bis = random.bounded(1440) / 1440.0;
    const TDatumsteile teile = Datumsteile(datum);
    daten.FieldByName(u"Datum"_s)->setAsDateTime(datum);
    daten.FieldByName(u"Von"_s)->setAsDateTime(von);
    daten.FieldByName(u"Bis"_s)->setAsDateTime(bis);
    daten.FieldByName(u"Gesamt"_s)
        ->setAsDateTime(DauerVonBis(von, bis) * (1 + random.bounded(1.0)));
    daten.FieldByName(u"Tag"_s)->setAsInteger(teile.Tag);
    daten.FieldByName(u"Monat"_s)->setAsInteger(teile.Monat);
    daten.FieldByName(u"Jahr"_s)->setAsInteger(teile.Jahr);
    daten.FieldByName(u"Wochentag"_s)->setAsInteger(teile.Wochentag);
    daten.FieldByName(u"KW"_s)->setAsInteger(KalenderWoche(datum));
    daten.FieldByName(u"Aufschlag"_s)
        ->setAsString(aufschlaege[random.bounded(int(aufschlaege.size()))]);
    daten.FieldByName(u"Bemerkungen"_s)->setAsString(remark);
    if (random.bounded(3) == 0)
        daten.FieldByName(u"Kategorie"_s)->setValue(QVariant());
    else
        daten.FieldByName(u"Kategorie"_s)->setAsInteger(random.bounded(1, 9));
}

int crash(const QString &folder, const QString &logFile, quint32 seed, const QDate &day) {
    TDM dm{fixedClock(QDateTime(day, QTime(12, 0)))};
    dm.connectTo(folder);
    TBackup::install(
        dm.ADOConnection1,
        [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }, dm.clock());
    TDataSet &daten = dm.Daten;
    daten.Open();
    Log log(logFile);
    QRandomGenerator random(seed);
    std::puts("ready");
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        const int pick = random.bounded(10);
        if (pick < 7 || daten.RecordCount() == 0) {
            daten.Append();
            fill(daten, random,
                 bemerkungen[random.bounded(int(bemerkungen.size()))] +
                     u" %1/%2"_s.arg(seed).arg(n));
            log.write(logLine("begin", 'A', current(daten)));
            daten.Post();
            log.write(logLine("done", 'A', current(daten)));
        } else if (pick < 9) {
            daten.setRecNo(1 + random.bounded(daten.RecordCount()));
            daten.Edit();
            fill(daten, random, u"geändert %1/%2"_s.arg(seed).arg(n));
            log.write(logLine("begin", 'U', current(daten)));
            daten.Post();
            log.write(logLine("done", 'U', current(daten)));
        } else {
            daten.setRecNo(1 + random.bounded(daten.RecordCount()));
            const LoggedEntry gone = current(daten);
            log.write(logLine("begin", 'X', gone));
            daten.Delete();
            log.write(logLine("done", 'X', gone));
        }
    }
}

// Appends and changes its own entries; every failure is logged with its message.
int share(const QString &folder, const QString &logFile, quint32 seed, int ms, const QString &tag) {
    TDM dm{fixedClock()};
    dm.connectTo(folder);
    TDataSet &daten = dm.Daten;
    daten.Open();
    Log log(logFile);
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; clock.elapsed() < ms; ++n) {
        const bool change = n % 4 == 3;
        try {
            if (!change) {
                daten.Append();
                fill(daten, random, u"%1-%2"_s.arg(tag).arg(n));
            } else {
                daten.Edit(); // the row appended last
                fill(daten, random, u"%1-%2-geändert"_s.arg(tag).arg(n));
            }
            daten.Post();
            log.write(logLine("done", change ? 'U' : 'A', current(daten)));
        } catch (const EDatabaseError &error) {
            log.write(failLine(change ? 'U' : 'A', error.message()));
            daten.Cancel();
        }
        if (n % 50 == 49) {
            try {
                daten.Refresh(); // brings in the other program's rows
                daten.Last();
            } catch (const EDatabaseError &error) {
                log.write(failLine('R', error.message()));
            }
        }
    }
    return 0;
}

int hold(const QString &folder, int ms) {
    TConnection connection;
    connection.Open(Schema::databaseFile(folder));
    QSqlQuery query(connection.database());
    if (!query.exec(u"BEGIN EXCLUSIVE"_s))
        return 2;
    std::puts("locked");
    std::fflush(stdout);
    QThread::msleep(ms);
    query.exec(u"COMMIT"_s);
    return 0;
}

int exec(const QString &folder, const QString &statement) {
    TConnection connection;
    connection.Open(Schema::databaseFile(folder));
    QSqlQuery query(connection.database());
    return query.exec(statement) ? 0 : 3;
}

// Counts through a fresh data module what a reopen shows of the rows tagged so.
int count(const QString &folder, const QString &tag) {
    TDM dm{fixedClock()};
    dm.connectTo(folder);
    TDataSet &daten = dm.Daten;
    daten.Open();
    int seen = 0;
    for (daten.First(); !daten.Eof(); daten.Next())
        seen += daten.FieldByName(u"Bemerkungen"_s)->AsString().startsWith(tag + u'-');
    std::printf("seen %d\n", seen);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    try {
        if (mode == u"crash"_s && args.size() == 6)
            return crash(args[2], args[3], args[4].toUInt(),
                         QDate::fromString(args[5], Qt::ISODate));
        if (mode == u"share"_s && args.size() == 7)
            return share(args[2], args[3], args[4].toUInt(), args[5].toInt(), args[6]);
        if (mode == u"hold"_s && args.size() == 4)
            return hold(args[2], args[3].toInt());
        if (mode == u"exec"_s && args.size() == 4)
            return exec(args[2], args[3]);
        if (mode == u"count"_s && args.size() == 4)
            return count(args[2], args[3]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: storedriver crash|share|hold|count …\n");
    return 2;
}
