/*
 * Checks that a database file written anew ends up with the right permission bits and group,
 * through three routes: saving back to the same path, saving into another folder, and restoring a
 * copy. Each test gives the database file a distinctive mode and group, drives the store code
 * through a connected TDM, then reads the resulting file's access with stat and compares it. In
 * the first and last tests the giving and the comparing share one constant, so they cannot drift
 * apart.
 */
#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "store/BackupRestore.h"
#include "store/EDatabaseError.h"
#include "store/TBackup.h"
#include "store/TDM.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Access {
    unsigned mode = 0;
    unsigned group = 0;
    bool operator==(const Access &) const = default;
};

// The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits. If
// stat fails, the result is mode 0 and group 0, which equals none of the expected values, so a
// missing file fails the comparison.
Access accessOf(const QString &file) {
    struct stat info = {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {};
    return {info.st_mode & 07777, info.st_gid};
}

// QCOMPARE finds this overload by argument-dependent lookup and frees the result with delete[],
// hence qstrdup. The mode is printed in octal, so 0640 reads as "mode 640".
char *toString(const Access &access) {
    return qstrdup(QByteArray("mode " + QByteArray::number(access.mode, 8) + ", group " +
                              QByteArray::number(access.group))
                       .constData());
}

// A file shared in a group's folder: readable by the group, in a group of its own.
constexpr Access shared{0640, 4711};

// A uid of -1 tells chown to leave the owner as it is.
void share(const QString &file) {
    QVERIFY(::chown(QFile::encodeName(file).constData(), uid_t(-1), shared.group) == 0);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), shared.mode) == 0);
}

} // namespace

// A database file written anew (saved again after it was moved, saved elsewhere, restored)
// keeps who may read and write it: the mode and group of the file it replaces, or what a new
// file in that folder gets.
class TestFileAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole class.
        if (::geteuid() != 0)
            QSKIP("Eine fremde Gruppe kann nur root vergeben.");
    }
    void savedAgainKeepsTheAccessOfTheFile_data();
    void savedAgainKeepsTheAccessOfTheFile();
    void savedIntoANewFileGetsTheFoldersDefault();
    void restoredKeepsTheAccessOfTheFile();
};

void TestFileAccess::savedAgainKeepsTheAccessOfTheFile_data() {
    QTest::addColumn<QString>("moved");
    QTest::newRow("deleted") << u"deleted"_s;
    QTest::newRow("renamed") << u"renamed"_s;
    QTest::newRow("replaced by another file") << u"replaced"_s;
}

void TestFileAccess::savedAgainKeepsTheAccessOfTheFile() {
    QFETCH(QString, moved);
    TempDatabase db;
    share(db.file());
    TDM dm(fixedClock());
    dm.connectTo(db.folder());
    if (moved == u"deleted"_s) {
        QVERIFY(QFile::remove(db.file()));
    } else if (moved == u"renamed"_s) {
        QVERIFY(QFile::rename(db.file(), db.file() + u".alt"_s));
    } else {
        QVERIFY(QFile::rename(db.file(), db.file() + u".alt"_s));
        QFile other(db.file());
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(::chmod(QFile::encodeName(db.file()).constData(), 0600) == 0);
    }
    dm.ADOConnection1.saveAndReopen(db.file(), db.file() + u".beiseite"_s);
    QCOMPARE(accessOf(db.file()), shared);
}

void TestFileAccess::savedIntoANewFileGetsTheFoldersDefault() {
    TempDatabase db;
    share(db.file());
    const QString folder = db.folder() + u"/gerettet"_s;
    QVERIFY(QDir().mkpath(folder));
    // A group folder passes its group on to what is made in it.
    QVERIFY(::chown(QFile::encodeName(folder).constData(), uid_t(-1), 815) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 02775) == 0);
    // With this umask a file requested as 0666 or 0644 is created as 0640.
    const mode_t mask = ::umask(027);
    TDM dm(fixedClock());
    dm.connectTo(db.folder());
    QVERIFY(QFile::remove(db.file()));
    const QString target = folder + u"/sdx.mdb"_s;
    dm.ADOConnection1.saveAndReopen(target, target + u".beiseite"_s);
    ::umask(mask);
    // The mode equals that of the shared file, so the group, 815 rather than 4711, tells the two
    // apart. The parentheses keep the comma from splitting the macro's arguments.
    QCOMPARE(accessOf(target), (Access{0640, 815}));
}

void TestFileAccess::restoredKeepsTheAccessOfTheFile() {
    TempDatabase db;
    TDM dm(fixedClock());
    dm.connectTo(db.folder());
    QString copy;
    {
        TBackup backup(dm.ADOConnection1, nullptr, dm.clock());
        copy = backup.makeCopy(testNow());
    }
    QSqlQuery(dm.ADOConnection1.database()).exec(u"UPDATE Ansicht SET DeckMonat = 4"_s);
    // The copy's mode must differ from the 0640 given to the database next, or a restore that
    // carried over the copy's mode would go unnoticed.
    QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0600) == 0);
    share(db.file());
    try {
        BackupRestore::restore(dm.ADOConnection1, copy,
                               BackupRestore::asideName(db.file(), testNow()));
    } catch (const EDatabaseError &error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(accessOf(db.file()), shared);
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
