#include "../ModalWatcher.h"
#include "../editors/EditorFixture.h"
#include "widgets/ErrorBox.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

const QString conflictText = u"Der Datensatz wurde inzwischen von einem anderen Programm "
                             u"geändert oder gelöscht."_s;

// One change to the file by another process.
bool otherProgram(const QString &folder, const QString &statement) {
    QProcess driver;
    driver.start(QStringLiteral(STUNDIX_STOREDRIVER), {u"exec"_s, folder, statement});
    return driver.waitForFinished(30000) && driver.exitCode() == 0;
}

} // namespace

// Optimistic locking seen by the user: a row that another program changed or deleted since it
// was read is never overwritten unasked. Saving offers to store a deleted entry as a new one or
// to overwrite a changed one, after showing what is stored now; cancelling closes the editor on
// the file's state.
class TestConflict : public QObject {
    Q_OBJECT

private slots:
    void savedAfterAnotherChangedOrDeleted_data();
    void savedAfterAnotherChangedOrDeleted();
    void deletedAfterAnotherChangedOrDeleted_data();
    void deletedAfterAnotherChangedOrDeleted();
};

namespace {

const QString changeByOther = u"UPDATE Daten SET Bemerkungen = 'fremd', Gesamt = 0.5"_s;
const QString deleteByOther = u"DELETE FROM Daten"_s;

} // namespace

void TestConflict::savedAfterAnotherChangedOrDeleted_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("boxStart");
    QTest::addColumn<QString>("stored"); // remarks / hours, as the file then holds them
    const QString deleted = u"Der Eintrag wurde inzwischen von einem anderen Programm gelöscht."_s;
    const QString changed = u"Der Eintrag wurde inzwischen von einem anderen Programm geändert. "
                            u"Gespeichert ist jetzt:\n\nDatum: 02.03.2026\nVon: 08:00\n"
                            u"Bis: 12:00\nAufschlag: 0,00\nBemerkungen: fremd"_s;
    QTest::newRow("deleted, saved as new")
        << deleteByOther << int(QMessageBox::Save) << deleted << u"mein/4.0"_s;
    QTest::newRow("deleted, cancelled")
        << deleteByOther << int(QMessageBox::Cancel) << deleted << QString();
    QTest::newRow("changed, overwritten")
        << changeByOther << int(QMessageBox::Save) << changed << u"mein/4.0"_s;
    QTest::newRow("changed, cancelled")
        << changeByOther << int(QMessageBox::Cancel) << changed << u"fremd/12.0"_s;
}

void TestConflict::savedAfterAnotherChangedOrDeleted() {
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(QString, boxStart);
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(12, 0), u"0,00"_s);
    f.refresh();
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
    f.dm.Daten.First();
    f.form.changeEntry();
    f.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"mein"_s);
    QVERIFY(otherProgram(f.db.folder(), other));
    {
        ModalWatcher watcher{QMessageBox::StandardButton(answer)};
        f.form.PVOfficeButton1Click();
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts[0].startsWith(boxStart), qPrintable(watcher.texts[0]));
    }
    QVERIFY(!f.form.isVisible());
    QTEST(f.db.value(u"SELECT group_concat(Bemerkungen || '/' || round(Gesamt * 24, 1)) "
                     u"FROM Daten"_s)
              .toString(),
          "stored");
    // The list shows the file's state.
    const QString shown =
        f.dm.Daten.RecordCount() == 0
            ? QString()
            : f.field(u"Bemerkungen"_s) + u"/"_s +
                  QString::number(f.dm.Daten.FieldByName(u"Gesamt"_s)->AsFloat() * 24, 'f', 1);
    QTEST(shown, "stored");
}

void TestConflict::deletedAfterAnotherChangedOrDeleted_data() {
    QTest::addColumn<QString>("other");
    QTest::newRow("changed") << changeByOther;
    QTest::newRow("deleted") << deleteByOther;
}

void TestConflict::deletedAfterAnotherChangedOrDeleted() {
    QFETCH(QString, other);
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(12, 0), u"0,00"_s);
    f.refresh();
    f.dm.Daten.First();
    (void)f.field(u"Bemerkungen"_s); // the row as read
    const auto stored = [&f] {
        return f.db.value(u"SELECT group_concat(Bemerkungen || '/' || Gesamt) FROM Daten"_s);
    };
    QVERIFY(otherProgram(f.db.folder(), other));
    const QVariant theirs = stored();
    ModalWatcher watcher(QMessageBox::Yes);
    guarded([&f] { f.form.deleteEntry(); })();
    QCOMPARE(watcher.texts.size(), 2);
    QCOMPARE(watcher.texts[1], conflictText);
    QCOMPARE(stored(), theirs);
    QCOMPARE(f.dm.Daten.RecordCount(), 1); // still shown until the next refresh
}

QTEST_MAIN(TestConflict)
#include "tst_conflict.moc"
