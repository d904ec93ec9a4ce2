/*
 * Checks what reaches the log file and when. The tests that write send messages through the
 * logging categories while a TLogFile lives in an inner block, then read the file back after that
 * block has ended the log. They share one temporary folder, so each takes a file name of its own
 * there. Settings paths and filter rules hold for the whole process, which is why the rules are
 * reset before each test.
 */
#include "../TempDatabase.h"
#include "app/TLogFile.h"
#include "store/StoreLog.h"
#include "store/TBackup.h"
#include "store/TConnection.h"
#include "widgets/UiLog.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives an empty list, just like an empty file. Skipping empty parts
// keeps the line break at the end from counting as a line.
QStringList linesOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The log file of warnings beside the user's settings, and the categories' switches.
class TestLogFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void liesBesideTheUsersSettings();
    void warningsAndWorseOnly();
    void failedDailyCopyLeavesALine();
    void rotatesAtTheLimit();
    void debugIsOffUntilRulesTurnItOn();

private:
    QTemporaryDir mDir;
};

// Qt Test calls this before each test function, so rules set by the last test cannot leak into
// another.
void TestLogFile::init() {
    QLoggingCategory::setFilterRules(QString());
}

void TestLogFile::liesBesideTheUsersSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mDir.filePath(u"user"_s));
    QCOMPARE(TLogFile::defaultPath(), mDir.filePath(u"user/Morvana-Net/stundix-light.log"_s));
}

void TestLogFile::warningsAndWorseOnly() {
    const QString path = mDir.filePath(u"neu/a.log"_s); // its folder does not exist yet
    {
        TLogFile log(path);
        // Qt Test fails the test when an announced message does not arrive, so this also shows
        // that the log passes messages on.
        QTest::ignoreMessage(QtWarningMsg, "Zeile eins\nZeile zwei");
        qCWarning(lcStore).noquote() << "Zeile eins\nZeile zwei";
        QTest::ignoreMessage(QtCriticalMsg, "kritisch");
        qCCritical(lcUi).noquote() << "kritisch";
        qCInfo(lcExchange) << "nur Auskunft";
    }
    // The log is gone by now; a third line in the file would break the count below.
    qCWarning(lcStore) << "after the log's end";
    const QStringList lines = linesOf(path);
    QCOMPARE(lines.size(), 2);
    // A line break inside a message becomes " | ", so one message stays one line.
    QVERIFY2(lines[0].endsWith(u" warning stundix.store: Zeile eins | Zeile zwei"_s),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(u" critical stundix.ui: kritisch"_s), qPrintable(lines[1]));
    // The moment first, as Qt writes dates.
    QVERIFY2(QDateTime::fromString(lines[0].section(u' ', 0, 0), Qt::ISODate).isValid(),
             qPrintable(lines[0]));
}

void TestLogFile::failedDailyCopyLeavesALine() {
    TempDatabase db;
    // The copies' folder cannot be made: a file has its name.
    QFile blocker(TBackup::folderOf(db.file()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TConnection connection;
    connection.Open(db.file());
    // Only the log is in the inner block; the connection has to outlive the backup that uses it.
    const QString path = mDir.filePath(u"backup.log"_s);
    QStringList told;
    {
        TLogFile log(path);
        TBackup backup(
            connection, [&told](const QString &text) { told << text; },
            [] { return QDateTime(QDate(2026, 3, 2), QTime(9, 0)); });
        // A pattern, because the message holds the temporary folder's name.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^daily copy failed: Der Ordner .* kann nicht "
                                                u"angelegt werden\\.$"_s));
        backup.beforeWrite();
        // The copy's failure has to be reported before the block ends the log.
        backup.wait();
    }
    QCOMPARE(told.size(), 1);
    const QStringList lines = linesOf(path);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(u" warning stundix.backup: daily copy failed: Der Ordner"_s),
             qPrintable(lines[0]));
}

void TestLogFile::rotatesAtTheLimit() {
    const QString path = mDir.filePath(u"rotate.log"_s);
    // The texts alone come to 10 * 61 + 10 * 62 = 1230 bytes, more than two files of 400 can hold,
    // so the oldest lines must go.
    const qint64 limit = 400;
    const QByteArray text(60, 'x');
    {
        TLogFile log(path, limit);
        for (int i = 0; i < 20; ++i) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QByteArray(text + QByteArray::number(i)).constData());
            qCWarning(lcStore).noquote() << (text + QByteArray::number(i));
        }
    }
    QVERIFY(QFileInfo(path).size() <= limit);
    QVERIFY(QFileInfo(path + u".1"_s).size() <= limit);
    // More than half full, so the file was not rotated too early.
    QVERIFY(QFileInfo(path + u".1"_s).size() > limit / 2);
    QVERIFY(!QFileInfo::exists(path + u".2"_s));
    const QStringList current = linesOf(path);
    const QStringList old = linesOf(path + u".1"_s);
    QVERIFY(!current.isEmpty() && !old.isEmpty());
    // No line lost between the two files, none written twice.
    QVERIFY2(current.last().endsWith(QString::fromLatin1(text) + u"19"_s),
             qPrintable(current.last()));
    // The last field after an x is the number; the category's name holds an x too, so counting
    // from the front would fail.
    const int firstCurrent = current.first().section(u'x', -1).toInt();
    const int lastOld = old.last().section(u'x', -1).toInt();
    QCOMPARE(firstCurrent, lastOld + 1);
}

void TestLogFile::debugIsOffUntilRulesTurnItOn() {
    for (const QLoggingCategory *category : {&lcStore(), &lcBackup(), &lcExchange(), &lcUi()}) {
        QVERIFY2(!category->isDebugEnabled(), category->categoryName());
        QVERIFY2(category->isWarningEnabled(), category->categoryName());
    }
    // As QT_LOGGING_RULES="stundix.*.debug=true" would set them.
    QLoggingCategory::setFilterRules(u"stundix.*.debug=true"_s);
    QVERIFY(lcBackup().isDebugEnabled());
    QVERIFY(lcUi().isDebugEnabled());
    QTest::ignoreMessage(QtDebugMsg, "an sich");
    qCDebug(lcStore) << "an sich";
    // New rules replace the old set as a whole, and a later rule wins over an earlier one.
    QLoggingCategory::setFilterRules(u"stundix.*.debug=true\nstundix.ui.debug=false"_s);
    QVERIFY(lcStore().isDebugEnabled());
    QVERIFY(!lcUi().isDebugEnabled());
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"
