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
// was read is never overwritten; the user is told, the editor stays open, nothing is lost.
class TestConflict : public QObject {
    Q_OBJECT

private slots:
    void rowChangedOrDeletedByAnother_data();
    void rowChangedOrDeletedByAnother();
};

void TestConflict::rowChangedOrDeletedByAnother_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("saving"); // false: deleting
    QTest::newRow("changed, then saved")
        << u"UPDATE Daten SET Bemerkungen = 'fremd', Gesamt = 0.5"_s << true;
    QTest::newRow("deleted, then saved") << u"DELETE FROM Daten"_s << true;
    QTest::newRow("changed, then deleted")
        << u"UPDATE Daten SET Bemerkungen = 'fremd', Gesamt = 0.5"_s << false;
    QTest::newRow("deleted, then deleted") << u"DELETE FROM Daten"_s << false;
}

void TestConflict::rowChangedOrDeletedByAnother() {
    QFETCH(QString, other);
    QFETCH(bool, saving);
    EditorFixture f;
    f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(12, 0), u"0,00"_s);
    f.refresh();
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
    f.dm.Daten.First();
    (void)f.field(u"Bemerkungen"_s); // the row as read

    const auto stored = [&f] {
        return f.db.value(u"SELECT group_concat(Bemerkungen || '/' || Gesamt) FROM Daten"_s);
    };
    if (saving) {
        f.form.changeEntry();
        f.dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"mein"_s);
        QVERIFY(otherProgram(f.db.folder(), other));
        const QVariant theirs = stored();
        ModalWatcher watcher;
        f.form.PVOfficeButton1Click();
        QCOMPARE(watcher.texts.size(), 1);
        // The entry's fate first, then why.
        QVERIFY2(watcher.texts[0].startsWith(u"Der Eintrag wurde nicht gespeichert.\n\n"_s +
                                             conflictText),
                 qPrintable(watcher.texts[0]));
        QVERIFY(f.form.isVisible());
        QCOMPARE(f.field(u"Bemerkungen"_s), u"mein"_s); // the typing is kept
        QCOMPARE(stored(), theirs);                     // and theirs is not overwritten
    } else {
        QVERIFY(otherProgram(f.db.folder(), other));
        const QVariant theirs = stored();
        ModalWatcher watcher(QMessageBox::Yes);
        guarded([&f] { f.form.deleteEntry(); })();
        QCOMPARE(watcher.texts.size(), 2);
        QCOMPARE(watcher.texts[1], conflictText);
        QCOMPARE(stored(), theirs);
        QCOMPARE(f.dm.Daten.RecordCount(), 1); // still shown until the next refresh
    }
}

QTEST_MAIN(TestConflict)
#include "tst_conflict.moc"
