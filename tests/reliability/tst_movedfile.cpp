#include "EntryLog.h"
#include "ProgramRun.h"
#include "app/TMovedDatabase.h"
#include "store/Schema.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One entry with the remark "alt".
void prepare(const QString &folder, const QString &remark = u"alt"_s) {
    Schema::createDatabase(folder, 2026);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"prepare"_s);
        db.setDatabaseName(Schema::databaseFile(folder));
        db.open();
        QSqlQuery query(db);
        query.prepare(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                      u"Wochentag, Aufschlag, Bemerkungen) VALUES (46037, 0.25, 0.5, 0.25, 3, "
                      u"15, 1, 2026, 5, '0,00', ?)"_s);
        query.addBindValue(remark);
        query.exec();
    }
    QSqlDatabase::removeDatabase(u"prepare"_s);
}

QStringList remarks(const QString &file) {
    QStringList all;
    QString integrity;
    for (const LoggedEntry &e : readEntries(file, &integrity))
        all << e.bemerkungen;
    if (integrity != u"ok"_s)
        all << u"integrity: "_s + integrity;
    return all;
}

const QString moved = u"wurde verschoben, umbenannt oder gelöscht, während das Programm lief"_s;

} // namespace

// The database file moved away under the running program: no change goes into the file nobody
// reaches any more; the open database can be saved to its path again or to another file, and
// the change then goes into that one.
class TestMovedFile : public QObject {
    Q_OBJECT

private slots:
    void changeAsksAndGoesIntoTheSavedFile_data();
    void changeAsksAndGoesIntoTheSavedFile();
    void activationAsksToo();
    void savedElsewhereOpensAtTheNextStart();
};

void TestMovedFile::changeAsksAndGoesIntoTheSavedFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("answer");
    for (const QString &fault : {u"deleted"_s, u"renamed"_s, u"replaced"_s})
        for (const QString &answer :
             {u"Wieder dort speichern"_s, u"Speichern unter …"_s, u"Abbrechen"_s})
            QTest::addRow("%s, %s", qPrintable(fault), qPrintable(answer)) << fault << answer;
}

void TestMovedFile::changeAsksAndGoesIntoTheSavedFile() {
    QFETCH(QString, fault);
    QFETCH(QString, answer);
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    const QString file = Schema::databaseFile(folder);
    const QString elsewhere = root.filePath(u"anderswo/sdx.mdb"_s);
    QDir().mkpath(root.filePath(u"anderswo"_s));
    prepare(folder);
    const QString other = root.filePath(u"andere"_s);
    prepare(other, u"fremd"_s);

    ProgramRun run(folder);
    QCOMPARE(run.start(), QStringList());
    TDatenForm &editor = *run.datenForm;
    // One change before, so that the file has its write-ahead log beside it.
    editor.addEntry();
    editor.DateTimePicker3->setTime(QTime(16, 0)); // a length, so no question of its own
    run.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"vorher"_s);
    {
        ModalWatcher watcher;
        editor.PVOfficeButton1Click();
        QCOMPARE(watcher.texts, QStringList());
    }
    run.dm.ADOConnection1.BeforeWrite = nullptr; // the daily copy is another test's matter

    const QString renamed = root.filePath(u"daten/umbenannt.mdb"_s);
    if (fault == u"deleted"_s)
        QVERIFY(QFile::remove(file));
    else if (fault == u"renamed"_s)
        QVERIFY(QFile::rename(file, renamed));
    else
        QVERIFY(std::rename(QFile::encodeName(Schema::databaseFile(other)).constData(),
                            QFile::encodeName(file).constData()) == 0);
    const QByteArray replacement = checksum(file);

    TMovedDatabase::SaveDialog1 = [&elsewhere](QWidget *, const QString &suggested) {
        return suggested.isEmpty() ? QString() : elsewhere;
    };
    editor.addEntry();
    // A length, so no question of its own, after the entry before, so no overlap.
    editor.DateTimePicker2->setTime(QTime(16, 0));
    editor.DateTimePicker3->setTime(QTime(20, 0));
    run.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"getippt"_s);
    {
        ModalWatcher watcher(answer);
        editor.PVOfficeButton1Click();
        QCoreApplication::processEvents();
        QVERIFY(!watcher.texts.isEmpty());
        QVERIFY2(watcher.texts[0].contains(moved), qPrintable(watcher.texts[0]));
        QVERIFY2(watcher.texts[0].contains(QDir::toNativeSeparators(file)),
                 qPrintable(watcher.texts[0]));
        if (answer == u"Abbrechen"_s) {
            // Refused, and the entry waits in the editor.
            QCOMPARE(watcher.texts.size(), 2);
            QVERIFY2(watcher.texts[1].contains(moved), qPrintable(watcher.texts[1]));
            QVERIFY(editor.isVisible());
            QCOMPARE(run.dm.Daten.FieldByName(u"Bemerkungen"_s)->AsString(), u"getippt"_s);
        } else {
            QCOMPARE(watcher.texts.size(), 1);
            QVERIFY(!editor.isVisible());
        }
    }
    const QString saved = answer == u"Speichern unter …"_s ? elsewhere : file;
    if (answer != u"Abbrechen"_s) {
        QCOMPARE(run.dm.ADOConnection1.fileName(), saved);
        QVERIFY(!run.dm.ADOConnection1.fileMoved());
        // Later changes go on into the same file without a question.
        editor.addEntry();
        editor.DateTimePicker2->setTime(QTime(20, 0));
        editor.DateTimePicker3->setTime(QTime(23, 0));
        run.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"danach"_s);
        ModalWatcher watcher;
        editor.PVOfficeButton1Click();
        QCOMPARE(watcher.texts, QStringList());
    } else {
        editor.PVOfficeButton88Click();
    }
    run.close();
    run.dm.Daten.Close();
    run.dm.ADOConnection1.Close();

    if (answer != u"Abbrechen"_s) {
        QStringList expected{u"alt"_s, u"vorher"_s, u"getippt"_s, u"danach"_s};
        QCOMPARE(remarks(saved), expected);
        QVERIFY(!QFile::exists(saved + u"-wal"_s));
    }
    // Whatever stood at the path stays as it was, beside the file or at its place.
    if (fault == u"replaced"_s) {
        QString kept = file;
        if (answer == u"Wieder dort speichern"_s) {
            const QStringList aside = QDir(folder).entryList({u"sdx-ersetzt-*.mdb"_s}, QDir::Files);
            QCOMPARE(aside.size(), 1);
            kept = QDir(folder).filePath(aside[0]);
        }
        QCOMPARE(checksum(kept), replacement);
        QCOMPARE(remarks(kept), QStringList{u"fremd"_s});
    }
    // The file moved away holds nothing typed after it went.
    if (fault == u"renamed"_s)
        QCOMPARE(remarks(renamed), (QStringList{u"alt"_s, u"vorher"_s}));
    if (fault == u"deleted"_s && answer == u"Abbrechen"_s)
        QVERIFY(!QFile::exists(file));
    // Nothing half-written is left in either folder.
    for (const QString &dir : {folder, root.filePath(u"anderswo"_s)})
        QCOMPARE(QDir(dir).entryList({u"*.neu"_s}, QDir::Files), QStringList());
}

// Coming back to the program with the file gone asks at once, before anything is typed.
void TestMovedFile::activationAsksToo() {
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    prepare(folder);
    ProgramRun run(folder);
    QCOMPARE(run.start(), QStringList());
    {
        ModalWatcher watcher;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(watcher.texts, QStringList()); // the file is there: nothing to ask
    }
    QVERIFY(QFile::remove(Schema::databaseFile(folder)));
    ModalWatcher watcher(u"Wieder dort speichern"_s);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].contains(moved), qPrintable(watcher.texts[0]));
    QCOMPARE(remarks(Schema::databaseFile(folder)), QStringList{u"alt"_s});
    QVERIFY(!run.dm.ADOConnection1.fileMoved());
}

// "Speichern unter …" keeps the name sdx.mdb (a typed other name is refused and asked again),
// and the folder chosen becomes the setting, so that the next start opens the saved data.
void TestMovedFile::savedElsewhereOpensAtTheNextStart() {
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    prepare(folder);
    const QString elsewhere = root.filePath(u"gerettet"_s);
    QDir().mkpath(elsewhere);
    auto run = std::make_unique<ProgramRun>(folder);
    QCOMPARE(run->start(), QStringList());
    QVERIFY(QFile::remove(Schema::databaseFile(folder)));
    QStringList suggestions;
    QStringList answers{QDir(elsewhere).filePath(u"gerettet.mdb"_s),
                        QDir(elsewhere).filePath(u"sdx.mdb"_s)};
    TMovedDatabase::SaveDialog1 = [&](QWidget *, const QString &suggested) {
        suggestions << suggested;
        return answers.takeFirst();
    };
    {
        ModalWatcher watcher(u"Speichern unter …"_s);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(watcher.texts.size(), 2);
        QVERIFY2(watcher.texts[1].contains(u"kann nur als sdx.mdb gespeichert werden"_s),
                 qPrintable(watcher.texts[1]));
    }
    QCOMPARE(suggestions,
             (QStringList{Schema::databaseFile(folder), QDir(elsewhere).filePath(u"sdx.mdb"_s)}));
    QVERIFY(!QFile::exists(QDir(elsewhere).filePath(u"gerettet.mdb"_s)));
    QCOMPARE(run->dm.ADOConnection1.fileName(), Schema::databaseFile(elsewhere));
    QCOMPARE(TSettings::dbPath(), elsewhere + u'/');
    run->form->close();
    // The next start, in the same settings, opens the saved data without a question.
    TMainForm::OpenDialog1 = [](QWidget *, const QString &) {
        return QString();
    };
    ModalWatcher watcher;
    TProgram next(fixedClock());
    next.show();
    QCoreApplication::processEvents();
    QCOMPARE(watcher.texts, QStringList());
    QCOMPARE(next.dm().ADOConnection1.fileName(), Schema::databaseFile(elsewhere));
    QCOMPARE(remarks(Schema::databaseFile(elsewhere)), QStringList{u"alt"_s});
    next.mainForm().close();
}

QTEST_MAIN(TestMovedFile)
#include "tst_movedfile.moc"
