#include "EntryLog.h"
#include "ProgramRun.h"
#include "app/TClockControl.h"
#include "editors/TImportDialog.h"
#include "editors/TWTAForm.h"
#include "store/Schema.h"
#include "views/TPeriodOverview.h"
#include "widgets/ErrorBox.h"
#include "widgets/TLinkLabel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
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

int runningClocks(const QString &file) {
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"clocks"_s);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"SELECT count(*) FROM Stempeluhr"_s) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(u"clocks"_s);
    return count;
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
    void everyWriteAsksFirst_data();
    void everyWriteAsksFirst();
    void dialogsAskToo_data();
    void dialogsAskToo();
    void cancelledQuestionWaitsForAWriteOrAChange();
    void questionStandsInFrontOfTheEditor();
    void closingAsks_data();
    void closingAsks();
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

    run.saveDialog = [&elsewhere](QWidget *, const QString &suggested) {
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
    if (answer == u"Abbrechen"_s) {
        // The end asks once more; ended without saving, nothing goes anywhere.
        const QStringList atClose = run.close(u"Ohne Speichern beenden"_s);
        QCOMPARE(atClose.size(), 1);
        QVERIFY2(atClose[0].contains(moved), qPrintable(atClose[0]));
    } else {
        run.close();
    }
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
    run->saveDialog = [&](QWidget *, const QString &suggested) {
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
    Desktop desktop = systemDesktop();
    desktop.OpenDialog1 = [](QWidget *, const QString &) {
        return QString();
    };
    ModalWatcher watcher;
    TProgram next(fixedClock(), desktop);
    next.show();
    QCoreApplication::processEvents();
    QCOMPARE(watcher.texts, QStringList());
    QCOMPARE(next.dm().ADOConnection1.fileName(), Schema::databaseFile(elsewhere));
    QCOMPARE(remarks(Schema::databaseFile(elsewhere)), QStringList{u"alt"_s});
    next.mainForm().close();
}

// Changing, deleting, "Kommen", "Gehen" and the import ask before they write, as saving a new
// entry does; cancelled, nothing goes into the file moved away.
void TestMovedFile::everyWriteAsksFirst_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("remarksAfter");
    QTest::addColumn<int>("clocksAfter");
    const QStringList before{u"alt"_s};
    const struct {
        const char *write;
        QStringList remarks;
        int clocks;
    } writes[] = {{"change", {u"geändert"_s}, 0},
                  {"delete", {}, 0},
                  {"Kommen", before, 1},
                  {"Gehen", {QString(), u"alt"_s}, 0},
                  {"import", {u"alt"_s, u"importiert"_s}, 0}};
    for (const auto &write : writes) {
        QTest::addRow("%s, saved again", write.write)
            << QString::fromLatin1(write.write) << u"Wieder dort speichern"_s << write.remarks
            << write.clocks;
        QTest::addRow("%s, cancelled", write.write)
            << QString::fromLatin1(write.write) << u"Abbrechen"_s << QStringList() << 0;
    }
}

void TestMovedFile::everyWriteAsksFirst() {
    QFETCH(QString, write);
    QFETCH(QString, answer);
    QFETCH(QStringList, remarksAfter);
    QFETCH(int, clocksAfter);
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    const QString file = Schema::databaseFile(folder);
    const QString renamed = root.filePath(u"daten/umbenannt.mdb"_s);
    prepare(folder);
    const QString csv = root.filePath(u"import.csv"_s);
    {
        QFile out(csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("Datum;Von;Bis;Bemerkungen\r\n02.03.2026;06:00;07:00;importiert\r\n");
    }

    ProgramRun run(folder);
    QCOMPARE(run.start(), QStringList());
    run.dm.ADOConnection1.BeforeWrite = nullptr; // the daily copy is another test's matter
    TClockControl &clock = *run.clock;
    clock.askZeroLength = [] {
        return true;
    };
    if (write == u"Gehen"_s) {
        ModalWatcher watcher;
        clock.clockInOutClick();
        QCOMPARE(watcher.texts, QStringList());
    }
    run.exchange->openFileName = [&csv](QWidget *) {
        return csv;
    };
    run.exchange->confirm = [](TImportDialog &) {
        return true;
    };
    // The entry the change and the delete work on.
    run.form->TabSheet2->setDay(QDate(2026, 1, 15));
    run.form->TabSheet2->ComboBox2->setCurrentIndex(TPeriodOverview::Tag);
    run.form->TabSheet2->ComboBox2Change();
    QCOMPARE(run.dm.Daten.RecordCount(), 1);

    QVERIFY(QFile::rename(file, renamed));
    const QByteArray renamedBefore = checksum(renamed);
    TDatenForm &editor = *run.datenForm;
    QStringList texts;
    {
        ModalWatcher watcher(answer);
        guarded([&] {
            if (write == u"change"_s) {
                editor.changeEntry();
                run.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"geändert"_s);
                editor.PVOfficeButton1Click();
            } else if (write == u"delete"_s) {
                editor.deleteEntry();
            } else if (write == u"import"_s) {
                run.exchange->importEntries();
            } else {
                clock.clockInOutClick();
            }
        })();
        QCoreApplication::processEvents();
        texts = watcher.texts;
    }
    // The delete's own question comes first ("Ja" is its first button).
    if (write == u"delete"_s)
        texts.removeFirst();
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts[0].contains(moved), qPrintable(texts[0]));
    if (answer == u"Abbrechen"_s) {
        // Refused with the reason, and nothing written anywhere.
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[1].contains(moved), qPrintable(texts[1]));
        QVERIFY(!QFile::exists(file));
        if (write == u"change"_s) {
            QVERIFY(editor.isVisible());
            QCOMPARE(run.dm.Daten.FieldByName(u"Bemerkungen"_s)->AsString(), u"geändert"_s);
            editor.PVOfficeButton88Click();
        }
        run.close(u"Ohne Speichern beenden"_s);
        QCOMPARE(checksum(renamed), renamedBefore);
        return;
    }
    // Saved again first, then written there.
    QCOMPARE(texts.size(), write == u"import"_s ? 2 : 1); // the import tells its count
    QVERIFY(!run.dm.ADOConnection1.fileMoved());
    QCOMPARE(run.close(), QStringList());
    run.dm.Daten.Close();
    run.dm.ADOConnection1.Close();
    QStringList stored = remarks(file);
    stored.sort();
    QCOMPARE(stored, remarksAfter);
    QCOMPARE(runningClocks(file), clocksAfter);
    // The file moved away holds what it held (its log taken in when the program let it go).
    QCOMPARE(remarks(renamed), QStringList{u"alt"_s});
    QCOMPARE(runningClocks(renamed), write == u"Gehen"_s ? 1 : 0);
}

// The dialogs ask before they write too (here the weekday surcharges).
void TestMovedFile::dialogsAskToo_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("saved again") << u"Wieder dort speichern"_s;
    QTest::newRow("cancelled") << u"Abbrechen"_s;
}

void TestMovedFile::dialogsAskToo() {
    QFETCH(QString, answer);
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    const QString file = Schema::databaseFile(folder);
    prepare(folder);
    ProgramRun run(folder);
    QCOMPARE(run.start(), QStringList());
    run.dm.ADOConnection1.BeforeWrite = nullptr;
    QVERIFY(QFile::remove(file));
    TWTAForm &surcharges = *run.wtaForm;
    surcharges.open();
    run.dm.Aufschlaege.FieldByName(u"WT1"_s)->setAsString(u"25,00"_s);
    ModalWatcher watcher(answer);
    guarded([&surcharges] { surcharges.PVOfficeButton1Click(); })();
    QVERIFY(!watcher.texts.isEmpty());
    QVERIFY2(watcher.texts[0].contains(moved), qPrintable(watcher.texts[0]));
    if (answer == u"Abbrechen"_s) {
        // Refused; the dialog keeps what was typed.
        QCOMPARE(watcher.texts.size(), 2);
        QVERIFY(surcharges.isVisible());
        QCOMPARE(run.dm.Aufschlaege.FieldByName(u"WT1"_s)->AsString(), u"25,00"_s);
        QVERIFY(!QFile::exists(file));
        surcharges.PVOfficeButton88Click();
        run.close(u"Ohne Speichern beenden"_s);
        return;
    }
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY(!surcharges.isVisible());
    run.close();
    run.dm.ADOConnection1.Close();
    QString stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"surcharges"_s);
        db.setDatabaseName(file);
        QSqlQuery query(db);
        if (db.open() && query.exec(u"SELECT WT1 FROM Aufschlaege"_s) && query.next())
            stored = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"surcharges"_s);
    QCOMPARE(stored, u"25,00"_s);
}

// "Abbrechen" on coming back holds: the next activation does not ask again, until the file at
// the path changes or something is written.
void TestMovedFile::cancelledQuestionWaitsForAWriteOrAChange() {
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    const QString file = Schema::databaseFile(folder);
    prepare(folder);
    const QString other = root.filePath(u"andere"_s);
    prepare(other, u"fremd"_s);
    ProgramRun run(folder);
    QCOMPARE(run.start(), QStringList());
    run.dm.ADOConnection1.BeforeWrite = nullptr;
    QVERIFY(QFile::rename(file, root.filePath(u"daten/umbenannt.mdb"_s)));

    const auto activate = [] {
        ModalWatcher watcher(u"Abbrechen"_s);
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QCoreApplication::processEvents();
        return watcher.texts.size();
    };
    QCOMPARE(activate(), 1);
    QCOMPARE(activate(), 0);
    QCOMPARE(activate(), 0);
    // Another file put at the path is a change: asked again.
    QVERIFY(QFile::copy(Schema::databaseFile(other), file));
    QCOMPARE(activate(), 1);
    QCOMPARE(activate(), 0);
    // A write always asks.
    {
        ModalWatcher watcher(u"Abbrechen"_s);
        guarded([&run] { run.datenForm->deleteEntry(); })();
        QCOMPARE(watcher.texts.size(), 3); // the delete's question, the moved one, the refusal
        QVERIFY2(watcher.texts[1].contains(moved), qPrintable(watcher.texts[1]));
    }
    QCOMPARE(activate(), 0);
    run.close(u"Ohne Speichern beenden"_s);
}

// Coming back with the editor open, the question stands in front of the editor, not behind it
// on the main window.
void TestMovedFile::questionStandsInFrontOfTheEditor() {
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    prepare(folder);
    ProgramRun run(folder);
    QCOMPARE(run.start(), QStringList());
    run.datenForm->addEntry();
    QVERIFY(run.datenForm->isVisible());
    QApplication::setActiveWindow(nullptr);
    QVERIFY(QFile::remove(Schema::databaseFile(folder)));
    QWidget *parent = nullptr;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&parent] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            parent = box->parentWidget();
            box->reject();
        }
    });
    look.start(10);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    look.stop();
    QCOMPARE(parent, static_cast<QWidget *>(run.datenForm));
    run.datenForm->PVOfficeButton88Click();
    run.close(u"Ohne Speichern beenden"_s);
}

// An entry saved, then the file deleted: the end asks before the connection closes.
void TestMovedFile::closingAsks_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("saved again") << u"Wieder dort speichern"_s;
    QTest::newRow("ended without saving") << u"Ohne Speichern beenden"_s;
    QTest::newRow("cancelled") << u"Abbrechen"_s;
}

void TestMovedFile::closingAsks() {
    QFETCH(QString, answer);
    QTemporaryDir root;
    const QString folder = root.filePath(u"daten"_s);
    const QString file = Schema::databaseFile(folder);
    prepare(folder);
    ProgramRun run(folder);
    QCOMPARE(run.start(), QStringList());
    run.dm.ADOConnection1.BeforeWrite = nullptr;
    TDatenForm &editor = *run.datenForm;
    editor.addEntry();
    editor.DateTimePicker3->setTime(QTime(16, 0));
    run.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"gespeichert"_s);
    {
        ModalWatcher watcher;
        editor.PVOfficeButton1Click();
        QCOMPARE(watcher.texts, QStringList());
    }
    QVERIFY(QFile::remove(file));

    const QStringList texts = run.close(answer);
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].contains(moved), qPrintable(texts[0]));
    if (answer == u"Abbrechen"_s) {
        // The program goes on with everything; the next end asks again.
        QVERIFY(run.form->isVisible());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(run.close(u"Wieder dort speichern"_s).size(), 1);
    }
    QVERIFY(!run.form->isVisible());
    run.dm.Daten.Close();
    run.dm.ADOConnection1.Close();
    if (answer == u"Ohne Speichern beenden"_s) {
        QVERIFY(!QFile::exists(file));
    } else {
        QCOMPARE(remarks(file), (QStringList{u"alt"_s, u"gespeichert"_s}));
        QVERIFY(!QFile::exists(file + u"-wal"_s));
    }
}

QTEST_MAIN(TestMovedFile)
#include "tst_movedfile.moc"
