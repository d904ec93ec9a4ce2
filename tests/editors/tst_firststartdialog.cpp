/*
 * Exercises the dialog that asks for a database on the first start: creating one in a typed or
 * chosen folder, opening an existing file, refusing what cannot be used, and leaving without an
 * answer. The file chooser is passed to the constructor and the folder chooser is replaced through
 * a static member, so no system dialog opens. Tests work in temporary folders and judge the
 * outcome by the dialog's result, its databaseFolder and the files left on disk.
 */
#include "../ModalWatcher.h"
#include "editors/TFirstStartDialog.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The year the views of a new database start with, read from the file.
int startYear(const QString &folder) {
    // Stays 0 when the query finds no row, so a database without views fails the comparison with
    // the expected year.
    int year = 0;
    {
        // The inner block destroys the query and the connection object before removeDatabase runs;
        // Qt warns that the connection is still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        db.setDatabaseName(Schema::databaseFile(folder));
        db.open();
        QSqlQuery query(u"SELECT DeckJahr FROM Ansicht"_s, db);
        if (query.next())
            year = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(u"check"_s);
    return year;
}

// Plays the user in the file dialog: it records the folder each call starts in and gives back a
// prepared path. An empty path stands for "Abbrechen".
struct Chooser {
    QString answer;
    QStringList answers; // one after another before answer, when given
    QStringList startFolders;

    TFirstStartDialog::Chooser function() {
        // Captures this, so the Chooser has to outlive the dialog that holds the function; the
        // tests declare it before the dialog.
        return [this](QWidget *, const QString &start) {
            startFolders << start;
            return answers.isEmpty() ? answer : answers.takeFirst();
        };
    }
};

void writeFile(const QString &path, const QByteArray &bytes) {
    // Creates missing parent folders first, since QFile does not create them when it opens a file.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

} // namespace

class TestFirstStartDialog : public QObject {
    Q_OBJECT

private slots:
    void newDatabase_data();
    void newDatabase();
    void refusedFolderAsksAgain_data();
    void refusedFolderAsksAgain();
    void existingDatabase();
    void unusableFileAsksAgain_data();
    void unusableFileAsksAgain();
    void ends_data();
    void ends();
    void folderChooser_data();
    void folderChooser();
};

void TestFirstStartDialog::newDatabase_data() {
    QTest::addColumn<QString>("typed");    // "" keeps the proposed folder
    QTest::addColumn<QString>("expected"); // below the temporary home folder
    QTest::newRow("proposed, with its parents missing") << u""_s << u"data/Stundix Light"_s;
    QTest::newRow("typed with ~") << u"~/Zeiten"_s << u"Zeiten"_s;
    // The blanks are trimmed and the relative path is taken from the home folder, not from the
    // working directory of the test.
    QTest::newRow("typed relative, blanks around") << u"  Zeiten/2027 "_s << u"Zeiten/2027"_s;
    QTest::newRow("typed with a trailing slash") << u"~/Zeiten/"_s << u"Zeiten"_s;
}

void TestFirstStartDialog::newDatabase() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QTemporaryDir home;
    const QByteArray before = qgetenv("HOME");
    // The rows with "~" and with a relative path are resolved against the home folder, so HOME
    // points to the temporary one. The guard puts the old value back even when a failed check
    // returns early.
    qputenv("HOME", home.path().toLocal8Bit());
    const auto restore = qScopeGuard([&before] { qputenv("HOME", before); });
    Chooser file;
    TFirstStartDialog dialog(home.filePath(u"data/Stundix Light"_s), home.path(), 2027,
                             file.function());
    if (!typed.isEmpty())
        dialog.Folder->setText(typed);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Return); // the default answer
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.databaseFolder(), home.filePath(expected));
    QVERIFY(QFile::exists(Schema::databaseFile(home.filePath(expected))));
    // 2027 is the year passed to the constructor; finding it in the views shows that it reached
    // the new database.
    QCOMPARE(startYear(home.filePath(expected)), 2027);
    // Creating a database must not ask for a file.
    QVERIFY(file.startFolders.isEmpty());
}

void TestFirstStartDialog::refusedFolderAsksAgain_data() {
    QTest::addColumn<QString>("folder");  // below the temporary folder
    QTest::addColumn<QString>("message"); // the beginning of the message
    QTest::newRow("nothing typed")
        << u""_s << u"Bitte geben Sie den Ordner für die neue Datenbank an."_s;
    // "Datei" is a plain file in the test, so no folder can be created below it.
    QTest::newRow("a file in the way") << u"Datei/Stundix Light"_s << u"Der Ordner '"_s;
    QTest::newRow("a database there already") << u"voll"_s << u"Die Datei '"_s;
}

// A folder that cannot take the database: a message, the question stays open, and a folder
// chosen then is taken.
void TestFirstStartDialog::refusedFolderAsksAgain() {
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QTemporaryDir temp;
    QFile blocker(temp.filePath(u"Datei"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Schema::createDatabase(temp.filePath(u"voll"_s), 2026);
    // Keeps the bytes of the existing database, to compare them after the refused attempt.
    const QByteArray full = [&] {
        QFile f(Schema::databaseFile(temp.filePath(u"voll"_s)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Chooser file;
    TFirstStartDialog dialog(temp.filePath(u"neu"_s), temp.path(), 2026, file.function());
    // The row without a folder types two blanks, so a field that merely looks filled must be
    // refused as well.
    dialog.Folder->setText(folder.isEmpty() ? u"  "_s : temp.filePath(folder));
    {
        // Has to exist before the call, because its lists of texts, icons and titles are compared
        // directly afterwards.
        ModalWatcher boxes;
        dialog.CreateButtonClick();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(message), qPrintable(boxes.texts[0]));
        // The message for an empty field is itself the request for a folder, so the closing line
        // is expected just for the other rows.
        if (!folder.isEmpty())
            QVERIFY(boxes.texts[0].endsWith(u"\nBitte wählen Sie einen anderen Ordner."_s));
        // An error, not a note.
        QCOMPARE(boxes.icons, QList{QMessageBox::Warning});
        QCOMPARE(boxes.titles, QStringList{QApplication::applicationDisplayName()});
    }
    // QDialog::Rejected is 0 too, so this shows that nothing was accepted; the second attempt
    // below shows that the dialog still takes a folder.
    QCOMPARE(dialog.result(), 0);
    QVERIFY(dialog.databaseFolder().isEmpty());
    QVERIFY(!QFile::exists(temp.filePath(u"Datei/Stundix Light"_s)));
    QFile again(Schema::databaseFile(temp.filePath(u"voll"_s)));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), full); // not overwritten

    dialog.Folder->setText(temp.filePath(u"neu"_s));
    dialog.CreateButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.databaseFolder(), temp.filePath(u"neu"_s));
    QVERIFY(QFile::exists(Schema::databaseFile(temp.filePath(u"neu"_s))));
}

void TestFirstStartDialog::existingDatabase() {
    QTemporaryDir temp;
    Schema::createDatabase(temp.filePath(u"alt"_s), 2026);
    Chooser file;
    // The chooser returns a file, while databaseFolder has to name the folder around it:
    // "alt/sdx.mdb" gives "alt".
    file.answer = temp.filePath(u"alt/sdx.mdb"_s);
    TFirstStartDialog dialog(temp.filePath(u"neu"_s), temp.filePath(u"Dokumente"_s), 2026,
                             file.function());
    dialog.OpenButton->click();
    // The file dialog starts in the constructor's second folder, not in the one proposed for a new
    // database.
    QCOMPARE(file.startFolders, QStringList{temp.filePath(u"Dokumente"_s)});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.databaseFolder(), temp.filePath(u"alt"_s));
    // Opening an existing database must not create the proposed folder on the side.
    QVERIFY(!QFile::exists(temp.filePath(u"neu"_s)));
}

void TestFirstStartDialog::unusableFileAsksAgain_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a CSV named sdx.mdb") << u"csv"_s << u"Die Datei ist keine Datenbank."_s;
    QTest::newRow("a database of another program")
        << u"other"_s << u"Die Tabelle 'Aufschlaege' fehlt in der Datenbank."_s;
    QTest::newRow("saved under another name") << u"name"_s << u"heißt nicht sdx.mdb"_s;
}

// A file that is no database of this program is said, and the question stays for another
// choice; then "Abbrechen" in the file dialog, or a good file.
void TestFirstStartDialog::unusableFileAsksAgain() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir temp;
    QString bad = temp.filePath(u"falsch/sdx.mdb"_s);
    if (kind == u"csv"_s) {
        writeFile(bad, "Datum;Von;Bis\r\n02.03.2026;08:00;10:00\r\n" + QByteArray(2000, ' '));
    } else if (kind == u"other"_s) {
        QDir().mkpath(temp.filePath(u"falsch"_s));
        {
            // Writes a real SQLite file that lacks this program's tables, so it opens and is
            // refused for its content. The block ends the connection's use before it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
            db.setDatabaseName(bad);
            db.open();
            QSqlQuery(u"CREATE TABLE Notizen (Text TEXT)"_s, db);
        }
        QSqlDatabase::removeDatabase(u"other"_s);
    } else {
        // A complete database, then renamed: the name is the one thing wrong with it.
        Schema::createDatabase(temp.filePath(u"falsch"_s), 2026);
        bad = temp.filePath(u"falsch/gerettet.mdb"_s);
        QVERIFY(QFile::rename(temp.filePath(u"falsch/sdx.mdb"_s), bad));
    }
    Schema::createDatabase(temp.filePath(u"gut"_s), 2026);
    // Both ways on from the refusal are tried with a new dialog and a new chooser. The first click
    // on OpenButton receives the bad file; the second receives an empty path or the good database.
    for (const bool thenCancelled : {true, false}) {
        Chooser file;
        file.answers = {bad, thenCancelled ? QString() : temp.filePath(u"gut/sdx.mdb"_s)};
        TFirstStartDialog dialog(temp.filePath(u"neu"_s), temp.path(), 2026, file.function());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ModalWatcher boxes;
        dialog.OpenButton->click();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(reason), qPrintable(boxes.texts[0]));
        QVERIFY2(boxes.texts[0].contains(u"Bitte wählen Sie eine andere Datei"_s),
                 qPrintable(boxes.texts[0]));
        QVERIFY(dialog.isVisible()); // asked again
        // The refused file must not leave its folder behind as the answer.
        QVERIFY(dialog.databaseFolder().isEmpty());
        dialog.OpenButton->click();
        QCOMPARE(dialog.result(), int(thenCancelled ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(dialog.databaseFolder(), thenCancelled ? QString() : temp.filePath(u"gut"_s));
    }
}

void TestFirstStartDialog::ends_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Beenden") << u"quit"_s;
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("close box") << u"close"_s;
    QTest::newRow("file dialog cancelled") << u"open"_s;
}

void TestFirstStartDialog::ends() {
    QFETCH(QString, how);
    QTemporaryDir temp;
    Chooser file;
    TFirstStartDialog dialog(temp.filePath(u"neu"_s), temp.path(), 2026, file.function());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (how == u"quit"_s)
        dialog.QuitButton->click();
    else if (how == u"escape"_s)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else if (how == u"close"_s)
        dialog.close();
    else
        dialog.OpenButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A dialog's result is 0, the value of Rejected, before it ends as well, so the hidden window
    // is what proves that it was closed.
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.databaseFolder().isEmpty());
    QVERIFY(!QFile::exists(temp.filePath(u"neu"_s)));
    // The chooser is asked in the "open" case alone; its answer is left empty there, which counts
    // as cancelled.
    QCOMPARE(file.startFolders.size(), how == u"open"_s ? 1 : 0);
}

void TestFirstStartDialog::folderChooser_data() {
    QTest::addColumn<QString>("proposed"); // below the temporary folder
    QTest::addColumn<QString>("answer");   // "" = cancelled
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("after");
    // None of "a/b/Stundix Light" exists, so the search for a starting folder climbs to the
    // temporary folder itself, written as an empty start.
    QTest::newRow("proposed missing, chosen")
        << u"a/b/Stundix Light"_s << u"x"_s << u""_s << u"x"_s;
    // "da" is created by the test, so the chooser starts right there, and cancelling leaves the
    // field as it was.
    QTest::newRow("proposed there, cancelled") << u"da"_s << u""_s << u"da"_s << u"da"_s;
}

void TestFirstStartDialog::folderChooser() {
    QFETCH(QString, proposed);
    QFETCH(QString, answer);
    QFETCH(QString, start);
    QFETCH(QString, after);
    QTemporaryDir temp;
    QVERIFY(QDir(temp.path()).mkdir(u"da"_s));
    QStringList starts;
    // chooseFolder is static and thus shared by all dialogs of the process; the guard restores it
    // however the test ends.
    const auto saved = TFirstStartDialog::chooseFolder;
    const auto restore = qScopeGuard([&saved] { TFirstStartDialog::chooseFolder = saved; });
    TFirstStartDialog::chooseFolder = [&](QWidget *, const QString &folder) {
        starts << folder;
        return answer.isEmpty() ? QString() : temp.filePath(answer);
    };
    Chooser file;
    TFirstStartDialog dialog(temp.filePath(proposed), temp.path(), 2026, file.function());
    dialog.FolderButton->click();
    // It starts in the nearest folder that is there.
    QCOMPARE(starts, QStringList{QDir::cleanPath(temp.filePath(start))});
    // The field shows the path with the separators of the platform, so the expected text is
    // converted too.
    QCOMPARE(dialog.Folder->text(), QDir::toNativeSeparators(temp.filePath(after)));
    QCOMPARE(dialog.result(), 0);
    // Choosing a folder just fills the field; the database is not created before the user
    // confirms.
    QVERIFY(!QFile::exists(Schema::databaseFile(temp.filePath(proposed))));
    QVERIFY(!QFile::exists(Schema::databaseFile(temp.filePath(after))));
}

QTEST_MAIN(TestFirstStartDialog)
#include "tst_firststartdialog.moc"
