#include "EntryLog.h"
#include "ProgramRun.h"
#include "store/TConnection.h"
#include "ScopedMount.h"
#include "rules/TimeArithmetic.h"
#include "store/Schema.h"
#include "views/TPeriodOverview.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList withoutBackupReport(QStringList texts) {
    texts.removeIf([](const QString &text) {
        return text.startsWith(QStringLiteral("Die tägliche Sicherung"));
    });
    return texts;
}

} // namespace

namespace {

// A database with one entry of January 2026, the month the start-up shows.
void prepare(const QString &folder) {
    Schema::createDatabase(folder, 2026);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"prepare"_s);
    db.setDatabaseName(Schema::databaseFile(folder));
    db.open();
    QSqlQuery(db).exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                       u"Wochentag, Aufschlag, Bemerkungen) VALUES (46037, 0.25, 0.5, 0.25, 3, "
                       u"15, 1, 2026, 5, '0,00', 'alt')"_s);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"prepare"_s);
}

// Fills the file system under folder to the last byte.
void fill(const QString &folder) {
    QFile filler(folder + u"/füller"_s);
    filler.open(QIODevice::WriteOnly);
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    const QByteArray byte(1, 'x');
    while (filler.write(byte) == 1 && filler.flush()) {
    }
}

} // namespace

// Faults of the file system under the running program: every save, delete and close-time
// store fails with a German message, the editor keeps its row, the file stays as it was.
// The faults are mounts that not even root can write past; without the right to mount, the
// test is skipped and says why.
class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void writesFailWithAMessage_data();
    void writesFailWithAMessage();
};

void TestFaults::writesFailWithAMessage_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // Both are said at the start; every change is refused before it begins.
    QTest::newRow("file read-only") << u"file"_s << TConnection::readOnlyText();
    // The rollback journal cannot be made beside the file.
    QTest::newRow("folder read-only") << u"folder"_s << TConnection::readOnlyText();
    QTest::newRow("disk full") << u"full"_s
                               << u"Der Datenträger ist voll; die Änderung wurde nicht "
                                  u"gespeichert."_s;
}

void TestFaults::writesFailWithAMessage() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    const QString file = Schema::databaseFile(folder);
    ScopedMount mount;
    const QString noMount = u"Ohne root und das Recht zu mounten lässt sich dieser Fehler nicht "
                            u"herstellen: "_s;
    if (fault == u"full"_s) {
        if (!mount.tmpfs(folder, 400))
            QSKIP(qPrintable(noMount + mount.error()));
        prepare(folder);
        fill(folder);
    } else if (fault == u"file"_s) {
        prepare(folder);
        if (!mount.bindReadOnly(file, file))
            QSKIP(qPrintable(noMount + mount.error()));
    } else {
        // The folder read-only, the file in it writable through a mount of its own.
        const QString real = root.filePath(u"echt"_s);
        prepare(real);
        QDir().mkpath(folder);
        QFile(file).open(QIODevice::WriteOnly);
        if (!mount.bindReadOnly(folder, folder) || !mount.bind(Schema::databaseFile(real), file))
            QSKIP(qPrintable(noMount + mount.error()));
    }
    const QByteArray before = checksum(file);

    const bool readOnly = fault != u"full"_s;
    ProgramRun run(folder);
    QCOMPARE(run.start(),
             readOnly ? QStringList{TMainForm::readOnlyStartText(file)} : QStringList());
    QVERIFY(run.dm.Daten.Active());
    QCOMPARE(run.dm.Daten.RecordCount(), 1);
    TDatenForm &editor = *run.datenForm;

    // Saving a new entry and a changed one.
    for (const bool newEntry : {true, false}) {
        newEntry ? editor.addEntry() : editor.changeEntry();
        editor.DateTimePicker3->setTime(QTime(16, 0));
        run.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"getippt"_s);
        ModalWatcher watcher;
        const bool copyFails = newEntry && fault == u"full"_s;
        // Read as a person reads: the daily copy failing meanwhile is told in the same box.
        if (copyFails)
            watcher.ready = [](const QMessageBox &box) {
                return box.text().contains(u"Die tägliche Sicherung"_s);
            };
        editor.PVOfficeButton1Click();
        QCoreApplication::processEvents();
        // One message, the entry's fate first, in German; the daily copy that failed as well
        // (once a run) is told in the same box, below.
        const QStringList texts = watcher.texts;
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(u"Der Eintrag wurde nicht gespeichert."_s),
                 qPrintable(texts[0]));
        QVERIFY2(texts[0].contains(message), qPrintable(texts[0]));
        QVERIFY2(!texts[0].contains(u"trotzdem gespeichert"_s), qPrintable(texts[0]));
        // Saving again cannot help a file that can only be read.
        QCOMPARE(texts[0].contains(u"Sie können erneut speichern"_s), !readOnly);
        if (copyFails) {
            QVERIFY2(
                texts[0].contains(u"Die tägliche Sicherung der Datenbank ist fehlgeschlagen"_s),
                qPrintable(texts[0]));
            // The copy's part speaks of the copy, not of the change once more.
            const QString copyPart = texts[0].mid(texts[0].indexOf(u"Die tägliche Sicherung"_s));
            QVERIFY2(!copyPart.contains(u"nicht gespeichert"_s), qPrintable(copyPart));
            QVERIFY2(copyPart.contains(u"die Sicherung dieses Tages wurde nicht angelegt"_s),
                     qPrintable(copyPart));
        }
        QVERIFY2(!texts[0].contains(u"(disk"_s) && !texts[0].contains(u"(attempt"_s) &&
                     !texts[0].contains(u"(unable"_s),
                 qPrintable(texts[0]));
        QVERIFY(editor.isVisible());
        QCOMPARE(run.dm.Daten.FieldByName(u"Bemerkungen"_s)->AsString(), u"getippt"_s);
        editor.PVOfficeButton88Click();
    }

    // Deleting, answered with Yes, through the handler guard the menu uses.
    {
        ModalWatcher watcher(QMessageBox::Yes);
        guarded([&editor] { editor.deleteEntry(); })();
        const QStringList texts = withoutBackupReport(watcher.texts);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], TDatenForm::deleteQuestion());
        QVERIFY2(texts[1].contains(message), qPrintable(texts[1]));
        QCOMPARE(run.dm.Daten.RecordCount(), 1);
    }

    // The program goes on: the overview refreshes, the editor opens again.
    run.form->TabSheet2->PVOfficeButton13Click();
    QCOMPARE(run.dm.Daten.RecordCount(), 1);
    editor.changeEntry();
    QVERIFY(editor.isVisible());
    editor.PVOfficeButton88Click();

    // Closing after the user widened a column and chose the year view: the column layouts
    // and the view state each fail with the message.
    run.form->TabSheet2->PVDBGrid1->setColumnWidth(0, 150);
    run.form->TabSheet2->ComboBox2->setCurrentIndex(TPeriodOverview::Jahr);
    // What cannot be stored is not tried: the start said so.
    const QStringList closing = run.close();
    QCOMPARE(closing.size(), readOnly ? 0 : 2);
    for (const QString &text : closing)
        QVERIFY2(text.contains(message), qPrintable(text));

    QCOMPARE(checksum(file), before);
    QString integrity;
    const QMap<qint64, LoggedEntry> entries = readEntries(file, &integrity);
    QCOMPARE(integrity, u"ok"_s);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().bemerkungen, u"alt"_s);
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
