/*
 * Pushes strings full of SQL syntax through the program's datasets and forms and checks both what
 * is stored and what is executed. Each data row starts the program twice on one database: the
 * first run saves a category and an entry that carry the text, the second shows them again,
 * filters by that category and gets the text typed as a year. The statements traced in both runs
 * gather in one list, which is searched after the second run closes; direct queries then confirm
 * tables and texts.
 */
#include "../StatementTrace.h"
#include "../TempDatabase.h"
#include "ProgramRun.h"
#include "views/TPeriodOverview.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each test text starts with this word, so one search for it in the traced statements finds a text
// that became part of the SQL, whatever characters follow it.
const QString marker = u"Zauberwort"_s;

} // namespace

// Text typed by the user or read back from the database never changes a statement: names and
// remarks full of quotes, semicolons and SQL words go in and come out as they were, and every
// statement run is one of the program's own, with the values bound.
class TestInjection : public QObject {
    Q_OBJECT

private slots:
    void hostileTextsRoundTrip_data();
    void hostileTextsRoundTrip();
};

void TestInjection::hostileTextsRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("quote and drop") << marker + u"'; DROP TABLE Daten; --"_s;
    QTest::newRow("double quote") << marker + u"\"); DELETE FROM Kategorien; --"_s;
    QTest::newRow("always true") << marker + u"' OR '1'='1"_s;
    QTest::newRow("second statement") << marker + u"; UPDATE Ansicht SET DeckJahr = 'x';"_s;
    QTest::newRow("union") << marker + u"' UNION SELECT * FROM Ansicht --"_s;
    // The bare line feed and the CR LF pair also show whether line ends survive storing and
    // reading unchanged.
    QTest::newRow("comment and commit") << marker + u"/* */\n;\r\nCOMMIT; BEGIN"_s;
    QTest::newRow("wildcards and marks") << marker + u" %_*?[] :start @ende $1 ?"_s;
}

void TestInjection::hostileTextsRoundTrip() {
    QFETCH(QString, text);
    TempDatabase db;
    QStringList statements;
    int kategorie = 0;
    {
        ProgramRun run(db.folder());
        QCOMPARE(run.start(), QStringList());
        StatementTrace trace(run.dm.ADOConnection1.handle());
        TDataSet &kategorien = run.dm.Kategorien;
        kategorien.Append();
        kategorien.FieldByName(u"Bezeichnung"_s)->setAsString(text);
        // The longest text, that of "second statement", has 46 characters, so left(50) keeps them
        // all whole; a row beyond 50 would be stored cut, which the final check on Aufschlag
        // allows for by cutting the same way.
        kategorien.FieldByName(u"Aufschlag"_s)->setAsString(text.left(50));
        kategorien.FieldByName(u"Visible"_s)->setAsBoolean(true);
        kategorien.Post();
        kategorie = kategorien.FieldByName(u"ID"_s)->AsInteger();

        ModalWatcher watcher;
        run.datenForm->addEntry();
        run.datenForm->DateTimePicker3->setTime(QTime(16, 0));
        run.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(text);
        run.dm.Daten.FieldByName(u"Kategorie"_s)->setAsInteger(kategorie);
        run.datenForm->PVOfficeButton1Click();
        QCOMPARE(watcher.texts, QStringList());
        run.close();
        // Collected after close(), so the statements of closing count too, and before the block
        // ends and destroys the trace.
        statements << trace.statements;
    }
    {
        // The next start reads the texts back and filters by the category.
        ProgramRun run(db.folder());
        QCOMPARE(run.start(), QStringList());
        StatementTrace running(run.dm.ADOConnection1.handle());
        TPeriodOverview &period = *run.form->TabSheet2;
        QCOMPARE(period.ComboBox4->itemText(1), text);
        period.ComboBox2->setCurrentIndex(TPeriodOverview::Jahr);
        period.Edit1->setText(QString::number(testNow().date().year()));
        period.ComboBox4->setCurrentIndex(1);
        period.PVOfficeButton13Click();
        QCOMPARE(run.dm.Daten.RecordCount(), 1);
        QCOMPARE(run.dm.Daten.FieldByName(u"Bemerkungen"_s)->AsString(), text);
        QCOMPARE(run.dm.Daten.FieldByName(u"KatBez"_s)->AsString(), text);

        // A year typed as the text is refused as no whole number before any statement.
        ModalWatcher watcher;
        period.Edit1->setText(text);
        guarded([&period] { period.PVOfficeButton13Click(); })();
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].contains(u"ist kein gültiger Integerwert"_s),
                 qPrintable(watcher.texts[0]));
        statements << running.statements;
        run.close();
    }

    // An empty list would pass the loop below without checking anything, so a trace that recorded
    // nothing has to fail here.
    QVERIFY(statements.size() > 5);
    for (const QString &statement : std::as_const(statements)) {
        QVERIFY2(!statement.contains(marker), qPrintable(statement));
        QVERIFY2(!statement.contains(u';'), qPrintable(statement));
    }
    // A single dropped table would bring this count down to 5.
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                      u"('Daten', 'Kategorien', 'Aufschlaege', 'Datentabelle', "
                      u"'AbrechnTabelle', 'Ansicht')"_s)
                 .toInt(),
             6);
    QCOMPARE(
        db.value(u"SELECT Bezeichnung FROM Kategorien WHERE ID = %1"_s.arg(kategorie)).toString(),
        text);
    QCOMPARE(
        db.value(u"SELECT Aufschlag FROM Kategorien WHERE ID = %1"_s.arg(kategorie)).toString(),
        text.left(50));
    QCOMPARE(db.value(u"SELECT Bemerkungen FROM Daten"_s).toString(), text);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM Ansicht"_s).toInt(), 1);
    qInfo("Anweisungen geprüft: %lld", qint64(statements.size()));
}

QTEST_MAIN(TestInjection)
#include "tst_injection.moc"
