/*
 * These tests start the whole program against temporary settings, a temporary database and
 * scripted answers to its dialogs, then check the main window and what is left on disk. An
 * Environment holds what survives between starts, and each Run built on it is one start of the
 * program. Several tests therefore open a Run, change something, close it and build a second one
 * to see what came back. Dialogs already appear while a Run is being constructed, so a
 * ModalWatcher that is to answer them has to exist before it. The remaining tests call the pure
 * helpers for window positions and message texts directly.
 */
#include "../ActiveWindow.h"
#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../SettingsScopes.h"
#include "../TempDatabase.h"
#include "widgets/CentredBox.h"
#include "app/THelpWindow.h"
#include "app/TInfoForm.h"
#include "app/TMainForm.h"
#include "app/TNavigationMenu.h"
#include "app/TProgram.h"
#include "app/WindowPosition.h"
#include "editors/TFirstStartDialog.h"
#include "rules/TimeArithmetic.h"
#include "store/TBackup.h"
#include "store/TDM.h"
#include "store/TSettings.h"
#include "views/TAccountOverview.h"
#include "views/TLawOverview.h"
#include "views/TPayrollOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/TUpDown.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/TLinkLabel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QHeaderView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Settings scopes of their own, a database and the answers of the desktop.
struct Environment {
    // Declared first, so the private settings scopes are in place before the constructor stores a
    // path and are taken down after everything else here.
    SettingsScopes settings;
    TempDatabase db;
    QString chosenFile;
    QStringList chosenFiles; // answered one after another before chosenFile
    int dialogs = 0;
    QString startFolder;    // of the last file dialog
    QStringList openedUrls; // asked to be opened; no program takes them

    // Every test starts with the temporary database as the stored folder. Tests of a first start
    // overwrite it with an empty path before they build a Run.
    Environment() { TSettings::setDbPath(db.folder()); }

    // The returned functions keep a pointer to this Environment, so it has to outlive each Run
    // made from it. Only the file dialog and the opening of addresses are replaced; the folder and
    // save dialogs remain those of the system.
    Desktop desktop() {
        return {.OpenDialog1 =
                    [this](QWidget *, const QString &folder) {
                        ++dialogs;
                        startFolder = folder;
                        // Listed answers are used up in order, then chosenFile is given for every
                        // further dialog. An empty name stands for a cancelled dialog, so a test
                        // that sets neither cancels.
                        return chosenFiles.isEmpty() ? chosenFile : chosenFiles.takeFirst();
                    },
                .chooseFolder = systemDesktop().chooseFolder,
                .chooseSaveFile = systemDesktop().chooseSaveFile,
                .openUrl =
                    [this](const QUrl &url) {
                        openedUrls << url.toString();
                        // False reports that nothing could open the address, which is what makes
                        // the program show it to the user instead.
                        return false;
                    }};
    }

    // Opens the same per-user settings that the program writes. A new object is handed out on each
    // call, and a caller that stores values has to destroy it or call sync() before it starts the
    // program.
    std::unique_ptr<QSettings> user() const {
        auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    u"Morvana-Net"_s, u"Stundix Light"_s);
        // Without this, a key missing in the user's own file would be looked up in the wider
        // scopes, and the checks with contains() and childKeys() could not tell where a value
        // comes from.
        settings->setFallbacksEnabled(false);
        return settings;
    }

    // Makes the machine-wide scope impossible to write, root or not.
    void refuseMachineWrites() {
        // A folder cannot be created below a regular file, and that holds for root too, whom mere
        // file permissions would not stop. The new path applies to QSettings objects made from now
        // on, so the call has to come before the access that is to fail.
        QFile blocker(settings.filePath(u"blocker"_s));
        blocker.open(QIODevice::WriteOnly);
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           settings.filePath(u"blocker/system"_s));
    }
};

// The user's data folder in a temporary folder, for as long as it lives.
struct DataFolder {
    QTemporaryDir data;
    // Initialised before the constructor body changes the variable, so it holds the earlier value
    // that the destructor puts back.
    QByteArray before = qgetenv("XDG_DATA_HOME");
    const QString own = data.filePath(u"Stundix Light"_s);

    DataFolder() { qputenv("XDG_DATA_HOME", data.path().toLocal8Bit()); }
    ~DataFolder() { qputenv("XDG_DATA_HOME", before); }
};

const QString endWithoutDatabase = u"Es wurde keine Datenbank angelegt oder ausgewählt. Ohne "
                                   u"Datenbank kann Stundix Light nicht arbeiten; das Programm "
                                   u"wird beendet."_s;

// One start of the program. TProgram does its opening work in the constructor, including the
// questions about the database, so tests can check the message boxes before start() is called.
// Leaving the scope ends the program and releases the file for the next Run.
struct Run {
    explicit Run(Environment &env) : program{clock.clock(), env.desktop()} {}
    Run(Environment &env, const QDateTime &now)
        : clock{now}, program{clock.clock(), env.desktop()} {}

    // Has to stand before program, since members are initialised in this order and program is
    // built with this clock. Tests may change clock.now while the program runs.
    SettableClock clock;
    TProgram program;
    // The references point into program and are bound after it; they are valid only as long as
    // this Run.
    TDM &dm = program.dm();
    TMainForm &form = program.mainForm();
    TInfoForm &info = program.infoForm();

    // Shows the window and handles the events already waiting. Closing after a failed start also
    // comes through the event loop, so tests of that case wait for it with QTRY_VERIFY.
    void start() {
        form.show();
        QCoreApplication::processEvents();
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot with a twin ending
// in _data once for each row of that twin. Each test builds its own Environment, so apart from
// process-wide state such as the working folder nothing carries over.
class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    void discardQuestion_data();
    void discardQuestion();
    void firstStartWithEmptySettings();
    void visiblePosition_data();
    void visiblePosition();
    void fittedGeometry_data();
    void fittedGeometry();
    void storedWindowSettings_data();
    void storedWindowSettings();
    void databaseMissingAndDialogCancelled();
    void unusableFileChosenAtStart_data();
    void unusableFileChosenAtStart();
    void databaseChosenButSettingRefused();
    void firstStartNewDatabase_data();
    void firstStartNewDatabase();
    void firstStartRefusedFolderAsksAgain();
    void firstStartExistingDatabase();
    void firstStartEnds_data();
    void firstStartEnds();
    void userDataFolderWithoutAMachineWideFolder_data();
    void userDataFolderWithoutAMachineWideFolder();
    void layoutsAndViewStateSurviveARestart();
    void periodSortSurvivesARestart();
    void accountViewSurvivesARestart();
    void storedViewStateOutsideTheLists();
    void unreadableViewStateTakesDefaults_data();
    void unreadableViewStateTakesDefaults();
    void failedStartWritesOnlyTheWindowValues();
    void quitEntryStoresLikeClosing();
    void soundFileRunsWithALogBeside();
    void groupsAndTabs();
    void everyControlOfThePagesFits();
    void accountTabAndOlderDatabase();
    void pagesOpenOnTodaysPeriod_data();
    void pagesOpenOnTodaysPeriod();
    void databaseFolderCommand_data();
    void databaseFolderCommand();
    void databaseFolderCommandRefusesAnUnusableFile();
    void infoWindowHoldsTheMainWindow();
    void addressWithoutAProgramToOpenIt_data();
    void addressWithoutAProgramToOpenIt();
    void centredBoxPosition();
    void helpOpensThePageOfTheView();
    void helpWithoutItsPagesSaysSo();
};

// Only the per-user settings are empty here; the database folder is set by Environment, so no
// question appears and the window takes its default values.
void TestMainForm::firstStartWithEmptySettings() {
    Environment env;
    Run run(env);
    run.start();
    QCOMPARE(run.form.pos(), QPoint(20, 20));
    QCOMPARE(run.form.size(), QSize(882, 461)); // the default width is below the minimum
    QVERIFY(!run.form.isMaximized());
    QVERIFY(run.form.TabSheet2->StandardHochformat1->isChecked());
    QVERIFY(run.dm.Daten.Active());
    QCOMPARE(run.form.DatabaseFolder, env.db.folder() + u'/');
    QCOMPARE(run.form.WochentagsAufschlag[1], u"0,00"_s);
    // A new database has no categories, so the list holds just its fixed first entry. Real
    // categories follow from index 1.
    QCOMPARE(run.form.TabSheet2->ComboBox4->count(), 1);
    QVERIFY(!run.dm.Abrechnung.Active()); // the settlement waits for its page
}

void TestMainForm::visiblePosition_data() {
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("expected");

    const QList<QRect> one{QRect(0, 0, 1280, 1024)};
    const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const QPoint fallback(20, 20);
    QTest::newRow("on the screen") << QPoint(100, 100) << one << QPoint(100, 100);
    QTest::newRow("the defaults") << QPoint(20, 20) << one << QPoint(20, 20);
    // Adding the height of the title bar to INT_MAX does not fit into an int. A sum that wrapped
    // round could seem to lie on a screen, so this row and the next one expect the fallback at
    // both ends of the range.
    QTest::newRow("top at the integer limit") << QPoint(20, INT_MAX) << one << fallback;
    QTest::newRow("both at the lower limit") << QPoint(INT_MIN, INT_MIN) << one << fallback;
    QTest::newRow("far left") << QPoint(-5000, 20) << one << fallback;
    // Of 848 pixels, 48 remain on the screen at x = -800, enough to grasp the window, so the
    // position is kept. At x = -840 only 8 remain and the fallback is taken.
    QTest::newRow("mostly left, title bar reachable")
        << QPoint(-800, 20) << one << QPoint(-800, 20);
    QTest::newRow("a sliver left") << QPoint(-840, 20) << one << fallback;
    // Ten pixels are left between 1270 and the right edge at 1280, which is too little. The
    // accepted width thus lies somewhere above 10 and at most at 48 pixels.
    QTest::newRow("a sliver right") << QPoint(1270, 20) << one << fallback;
    // Of the title bar's 20 pixels, 15 are visible at y = -5 and 5 at y = -15. The first is
    // accepted and the second is not. At y = 1020 only 4 pixels are left above the bottom at 1024.
    QTest::newRow("title bar half above") << QPoint(20, -5) << one << QPoint(20, -5);
    QTest::newRow("title bar above") << QPoint(20, -15) << one << fallback;
    QTest::newRow("below the bottom") << QPoint(20, 1020) << one << fallback;
    // The same point is good or bad depending on the screens present: x = 2000 lies 720 pixels
    // into the second screen, and beyond the right edge when only the first is connected.
    QTest::newRow("on the second screen") << QPoint(2000, 100) << two << QPoint(2000, 100);
    QTest::newRow("where the second screen was") << QPoint(2000, 100) << one << fallback;
    QTest::newRow("no screen") << QPoint(100, 100) << QList<QRect>() << fallback;
}

void TestMainForm::visiblePosition() {
    QFETCH(QPoint, stored);
    QFETCH(QList<QRect>, screens);
    // Width 848, title bar 20 pixels high.
    QTEST(visibleWindowPosition(stored, 848, 20, QPoint(20, 20), screens), "expected");
}

// The position in these rectangles is that of the frame, while the size is that of the area inside
// it. The frame therefore adds 8 pixels to the width and 28 to the height when the function checks
// whether a window fits.
void TestMainForm::fittedGeometry_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("expected");

    const QList<QRect> small{QRect(0, 0, 1024, 768)};
    const QList<QRect> two{QRect(0, 0, 1024, 768), QRect(1024, 0, 1920, 1080)};
    // Frame: 4 pixels around, title bar 20 above.
    QTest::newRow("fits") << QRect(20, 20, 848, 461) << small << QRect(20, 20, 848, 461);
    // The frame is 1000 + 8 = 1008 pixels wide, so on 1024 pixels the window can start at x = 16
    // at the latest. The size is kept, because moving is enough.
    QTest::newRow("right edge outside, stored on a larger screen")
        << QRect(100, 80, 1000, 600) << small << QRect(16, 80, 1000, 600);
    // The frame is 461 + 28 = 489 pixels high, and 768 - 489 gives y = 279.
    QTest::newRow("bottom outside")
        << QRect(20, 500, 848, 461) << small << QRect(20, 279, 848, 461);
    // Here moving does not help, so the size shrinks to what the frame leaves: 1024 - 8 = 1016 by
    // 768 - 28 = 740.
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 1200, 900) << small << QRect(0, 0, 1016, 740);
    // The frame covers 24 pixels of the first screen and 832 of the second, so it is fitted to the
    // second and moves to its left edge at 1024.
    QTest::newRow("mostly on the second screen")
        << QRect(1000, 100, 848, 461) << two << QRect(1024, 100, 848, 461);
    QTest::newRow("left of every screen")
        << QRect(-800, 20, 848, 461) << small << QRect(0, 20, 848, 461);
    // Adding the frame to INT_MAX would overflow an int, yet the result has to be the same as for
    // any other window that is too large.
    QTest::newRow("size at the integer limit")
        << QRect(0, 0, INT_MAX, INT_MAX) << small << QRect(0, 0, 1016, 740);
    // With no screen to fit to, the stored geometry comes back unchanged, unlike the position
    // check, which then takes its fallback.
    QTest::newRow("no screen") << QRect(100, 80, 1000, 600) << QList<QRect>()
                               << QRect(100, 80, 1000, 600);
}

void TestMainForm::fittedGeometry() {
    QFETCH(QRect, stored);
    QFETCH(QList<QRect>, screens);
    QTEST(fittedWindowGeometry(stored, QMargins(4, 24, 4, 4), screens), "expected");
}

void TestMainForm::storedWindowSettings_data() {
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("printing");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("standard");

    // Only 1 in "max" opens the window maximised; 0, 7 and text do not. For "printing", 1 and
    // unreadable text select the standard layout, while 0, 2 and 3 select the one with remarks.
    QTest::newRow("normal, standard") << u"0"_s << u"1"_s << false << true;
    QTest::newRow("printing 0") << u"0"_s << u"0"_s << false << false;
    QTest::newRow("printing 3") << u"7"_s << u"3"_s << false << false;
    QTest::newRow("no number") << u"x"_s << u"abc"_s << false << true;
    QTest::newRow("maximised") << u"1"_s << u"2"_s << true << false;
}

void TestMainForm::storedWindowSettings() {
    QFETCH(QString, max);
    QFETCH(QString, printing);
    QFETCH(bool, maximised);
    QFETCH(bool, standard);
    Environment env;
    {
        // The inner block destroys this object before the program starts, which writes the values
        // to the file. The second block does the same for the program, so the settings are
        // complete when they are read again below.
        const auto owned = env.user();
        QSettings &user = *owned;
        user.setValue(u"LEFT"_s, 120); // names in any letter case
        user.setValue(u"Top"_s, u"90"_s);
        user.setValue(u"width"_s, 1000);
        // No number, so the height falls back to 461 while the other values of the same window are
        // still used.
        user.setValue(u"height"_s, u"zu hoch"_s);
        user.setValue(u"MAX"_s, max);
        user.setValue(u"printing"_s, printing);
    }
    {
        Run run(env);
        run.start();
        QCOMPARE(run.form.isMaximized(), maximised);
        QCOMPARE(run.form.TabSheet2->StandardHochformat1->isChecked(), standard);
        QCOMPARE(run.form.TabSheet2->mitBemerkungenQuerformat1->isChecked(), !standard);
        if (!maximised) {
            QCOMPARE(run.form.pos(), QPoint(120, 90));
            QCOMPARE(run.form.size(), QSize(1000, 461));
        }
        // Closing is what stores the window values; the checks after this block depend on it.
        run.form.close();
    }
    const auto owned = env.user();
    const QSettings &user = *owned;
    if (maximised) {
        // Only "max" is written; the normal geometry and the layout stay as they were.
        QCOMPARE(user.value(u"max"_s).toString(), u"1"_s);
        QVERIFY(!user.contains(u"MAX"_s));
        QCOMPARE(user.value(u"printing"_s).toString(), printing);
        QCOMPARE(user.value(u"LEFT"_s).toInt(), 120);
    } else {
        // The values went in under spellings such as "Top" and "width". Exactly these six names
        // remaining shows that the old spellings were replaced and not left beside the new ones,
        // where a later read could pick the wrong one.
        QCOMPARE(user.childKeys(), (QStringList{u"HEIGHT"_s, u"LEFT"_s, u"MAX"_s, u"Printing"_s,
                                                u"TOP"_s, u"WIDTH"_s}));
        QCOMPARE(user.value(u"MAX"_s).toInt(), 0);
        QCOMPARE(user.value(u"LEFT"_s).toInt(), 120);
        QCOMPARE(user.value(u"HEIGHT"_s).toInt(), 461);
        // The layout is written back as 1 or 2, whatever was stored before: 0 and 3 become 2, and
        // "abc" becomes 1.
        QCOMPARE(user.value(u"Printing"_s).toInt(), standard ? 1 : 2);
    }
}

void TestMainForm::databaseMissingAndDialogCancelled() {
    Environment env;
    QTemporaryDir empty;
    TSettings::setDbPath(empty.path());
    // Created before the Run, because both messages appear while the program is being constructed.
    ModalWatcher boxes;
    {
        Run run(env);
        QCOMPARE(boxes.texts, (QStringList{u"Datenbankpfad stimmt nicht!\nBitte Datenbank "
                                           u"auswählen."_s,
                                           endWithoutDatabase}));
        // No file name was prepared, so the single file dialog counts as cancelled and the program
        // gives up.
        QCOMPARE(env.dialogs, 1);
        QVERIFY(!env.startFolder.startsWith(QCoreApplication::applicationDirPath()));
        run.start();
        QTRY_VERIFY(!run.form.isVisible());
        QVERIFY(!run.dm.ADOConnection1.Connected());
    }
    // Neither a database nor a changed folder setting may result from the cancelled start, while
    // the window values are still stored on closing.
    QVERIFY(!QFile::exists(Schema::databaseFile(empty.path())));
    QCOMPARE(env.user()->value(u"LEFT"_s).toInt(), 20);
    QCOMPARE(TSettings::dbPath(), empty.path());
}

void TestMainForm::unusableFileChosenAtStart_data() {
    QTest::addColumn<bool>("thenGood");     // else the file dialog is cancelled
    QTest::addColumn<bool>("atFirstStart"); // no folder set: the first-start question
    QTest::newRow("folder set, then a database") << true << false;
    QTest::newRow("folder set, then cancelled") << false << false;
    QTest::newRow("first start, then a database") << true << true;
    QTest::newRow("first start, then cancelled") << false << true;
}

// A CSV named sdx.mdb chosen at the start: said, asked again, and nothing stored until a
// usable database is open, so the next start does not end the same way.
void TestMainForm::unusableFileChosenAtStart() {
    QFETCH(bool, thenGood);
    QFETCH(bool, atFirstStart);
    Environment env;
    QTemporaryDir empty;
    QTemporaryDir csv;
    // The name is the one the program expects, so only the content can give the file away. The
    // padding makes it far longer than the 100 bytes of an SQLite header, so being too short is
    // not what makes it unusable.
    QFile bad(csv.filePath(u"sdx.mdb"_s));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("Datum;Von;Bis\r\n02.03.2026;08:00;10:00\r\n" + QByteArray(2000, ' '));
    bad.close();
    const QString before = atFirstStart ? QString() : empty.path();
    TSettings::setDbPath(before);
    DataFolder data;
    // Keeps the working folder free of an sdx.mdb, wherever the test was started from.
    QDir::setCurrent(empty.path());
    // The first dialog returns the bad file, the second the usable one or an empty name, which
    // cancels. Two dialogs are thus expected in every row.
    env.chosenFiles = {bad.fileName(), thenGood ? env.db.file() : QString()};
    ModalWatcher boxes;
    // Presses the button for an existing database when the dialog is the first-start question and
    // returns false for all others. In the rows with a folder set that question does not appear,
    // and the file dialog comes directly.
    boxes.answerDialog = [](QDialog &dialog) {
        auto *question = qobject_cast<TFirstStartDialog *>(&dialog);
        if (question)
            question->OpenButton->click();
        return question != nullptr;
    };
    {
        Run run(env);
        QCOMPARE(env.dialogs, 2);
        // With a folder set, a notice about the wrong path comes first, so the refusal of the file
        // is text 1; at a first start it is text 0. The size of this list serves as that index.
        QStringList expected;
        if (!atFirstStart)
            expected << u"Datenbankpfad stimmt nicht!\nBitte Datenbank auswählen."_s;
        QCOMPARE(boxes.texts.mid(0, expected.size()), expected);
        QVERIFY2(boxes.texts.value(expected.size()).contains(u"Die Datei ist keine Datenbank."_s),
                 qPrintable(boxes.texts.join(u" | "_s)));
        if (!thenGood)
            QCOMPARE(boxes.texts.last(), endWithoutDatabase);
        run.start();
        if (thenGood) {
            QVERIFY(run.dm.Daten.Active());
        } else {
            QTRY_VERIFY(!run.form.isVisible());
            QVERIFY(!run.dm.ADOConnection1.Connected());
        }
    }
    // A path that the program stored itself ends with a slash, while an untouched one is exactly
    // what the test had set. Both the folder and this form are therefore compared.
    QCOMPARE(TSettings::dbPath(), thenGood ? env.db.folder() + u'/' : before);
}

void TestMainForm::databaseChosenButSettingRefused() {
    Environment env;
    QTemporaryDir empty;
    TSettings::setDbPath(empty.path());
    // The answer is the same for every file dialog, but one choice is enough here, since the
    // database is usable and only storing its folder fails.
    env.chosenFile = env.db.file();
    env.refuseMachineWrites(); // reading it fails as well: no folder set
    DataFolder data;
    ModalWatcher boxes;
    boxes.answerDialog = [](QDialog &dialog) {
        auto *question = qobject_cast<TFirstStartDialog *>(&dialog);
        if (question)
            question->OpenButton->click();
        return question != nullptr;
    };
    Run run(env);
    // The refused setting leads to one warning and does not stop the start: the chosen database is
    // opened and used for this run, as the checks below show.
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts[0], u"Sie haben leider keine Berechtigungen diese Änderung "
                             u"durchzuführen!\nBitte wenden Sie sich an Ihren "
                             u"Systemadministrator"_s);
    QCOMPARE(boxes.icons, QList{QMessageBox::Warning});
    run.start();
    QVERIFY(run.dm.Daten.Active());
    QCOMPARE(run.form.DatabaseFolder, env.db.folder() + u'/');
}

void TestMainForm::firstStartNewDatabase_data() {
    QTest::addColumn<bool>("ownFolder");
    QTest::newRow("in the user's data folder") << true;
    QTest::newRow("in a folder chosen") << false;
}

// Nothing anywhere: "Neue Datenbank anlegen" makes the file, the program opens it, and the
// next start finds it without asking.
void TestMainForm::firstStartNewDatabase() {
    QFETCH(bool, ownFolder);
    Environment env;
    TSettings::setDbPath(QString());
    DataFolder data;
    QTemporaryDir other;
    // Neither folder exists yet. One lies in the temporary data folder and the other in a
    // temporary folder, so in both rows the program has to create the folder as well as the file.
    const QString folder = ownFolder ? data.own : other.filePath(u"Zeiten"_s);
    ModalWatcher boxes;
    int questions = 0;
    QString proposed;
    boxes.answerDialog = [&](QDialog &dialog) {
        auto *question = qobject_cast<TFirstStartDialog *>(&dialog);
        if (!question)
            return false;
        ++questions;
        // Read before the next line overwrites it, so it keeps the folder that the dialog offered
        // by itself.
        proposed = question->Folder->text();
        question->Folder->setText(folder);
        question->CreateButton->click();
        return true;
    };
    // The counter still has to be 1 after the second start, which shows that the new database was
    // found without a question. Each Run ends with its pass of the loop, so the second one really
    // begins anew.
    for (int start = 0; start < 2; ++start) {
        Run run(env);
        QCOMPARE(questions, 1);
        QCOMPARE(run.form.DatabaseFolder, folder + u'/');
        run.start();
        QVERIFY(run.dm.Daten.Active());
        QVERIFY(run.form.isVisible());
    }
    QCOMPARE(proposed, QDir::toNativeSeparators(data.own));
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(QFile::exists(Schema::databaseFile(folder)));
    // Only a folder the program would not look in is kept as the setting.
    QCOMPARE(TSettings::dbPath(), ownFolder ? QString() : folder + u'/');
}

void TestMainForm::firstStartRefusedFolderAsksAgain() {
    Environment env;
    TSettings::setDbPath(QString());
    DataFolder data;
    QTemporaryDir temp;
    QFile blocker(temp.filePath(u"Datei"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalWatcher boxes;
    int questions = 0;
    boxes.answerDialog = [&](QDialog &dialog) {
        auto *question = qobject_cast<TFirstStartDialog *>(&dialog);
        if (!question)
            return false;
        // "Datei" is a regular file, so no folder can be created below it and the first answer has
        // to fail. The second answer names the user's data folder, which can be created.
        question->Folder->setText(++questions == 1 ? temp.filePath(u"Datei/Zeiten"_s) : data.own);
        question->CreateButton->click();
        return true;
    };
    Run run(env);
    QCOMPARE(questions, 2);
    QCOMPARE(boxes.texts.size(), 1);
    // Only the beginning and the end of the message are compared, because the path between them
    // differs from run to run.
    QVERIFY2(boxes.texts[0].startsWith(u"Der Ordner '"_s), qPrintable(boxes.texts[0]));
    QVERIFY(boxes.texts[0].endsWith(u"Bitte wählen Sie einen anderen Ordner."_s));
    run.start();
    QVERIFY(run.dm.Daten.Active());
    QCOMPARE(run.form.DatabaseFolder, data.own + u'/');
}

void TestMainForm::firstStartExistingDatabase() {
    Environment env;
    TSettings::setDbPath(QString());
    DataFolder data;
    QVERIFY(QDir().mkpath(data.own)); // there, but without a database
    env.chosenFile = env.db.file();
    ModalWatcher boxes;
    boxes.answerDialog = [](QDialog &dialog) {
        auto *question = qobject_cast<TFirstStartDialog *>(&dialog);
        if (question)
            question->OpenButton->click();
        return question != nullptr;
    };
    Run run(env);
    QCOMPARE(env.dialogs, 1);
    // The file dialog starts where the user's data are, not in the program's folder.
    QCOMPARE(env.startFolder, data.own);
    QVERIFY(boxes.texts.isEmpty());
    run.start();
    QVERIFY(run.dm.Daten.Active());
    QCOMPARE(run.form.DatabaseFolder, env.db.folder() + u'/');
    QCOMPARE(TSettings::dbPath(), env.db.folder() + u'/');
    // Opening an existing database elsewhere must not leave a second, empty one in the user's data
    // folder.
    QVERIFY(!QFileInfo::exists(Schema::databaseFile(data.own)));
}

void TestMainForm::firstStartEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Beenden") << u"quit"_s;
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("close box") << u"close"_s;
    QTest::newRow("file dialog cancelled") << u"open"_s;
}

// Every way out of the question says that the program ends, and why; nothing is made.
void TestMainForm::firstStartEnds() {
    QFETCH(QString, how);
    Environment env;
    TSettings::setDbPath(QString());
    DataFolder data;
    ModalWatcher boxes;
    // Leaves the question by the way named in the row. In the "open" row the file dialog follows
    // and is cancelled, as no file name was prepared, so all four rows end with the same message.
    boxes.answerDialog = [&how](QDialog &dialog) {
        auto *question = qobject_cast<TFirstStartDialog *>(&dialog);
        if (!question)
            return false;
        if (how == u"quit"_s)
            question->QuitButton->click();
        else if (how == u"escape"_s)
            QTest::keyClick(question, Qt::Key_Escape);
        else if (how == u"close"_s)
            question->close();
        else
            question->OpenButton->click();
        return true;
    };
    {
        Run run(env);
        QCOMPARE(boxes.texts, QStringList{endWithoutDatabase});
        QCOMPARE(env.dialogs, how == u"open"_s ? 1 : 0);
        run.start();
        QTRY_VERIFY(!run.form.isVisible());
        QVERIFY(!run.dm.ADOConnection1.Connected());
    }
    // The data folder itself must not be there either: a user who declines leaves no trace of the
    // program in it.
    QVERIFY(!QFileInfo::exists(data.own));
    QVERIFY(TSettings::dbPath().isEmpty());
}

void TestMainForm::userDataFolderWithoutAMachineWideFolder_data() {
    QTest::addColumn<bool>("machineWide");
    QTest::addColumn<bool>("inDataFolder");
    QTest::addColumn<bool>("asked");
    QTest::newRow("only in the data folder") << false << true << false;
    QTest::newRow("the machine-wide folder wins") << true << true << false;
    QTest::newRow("nowhere") << false << false << true;
}

// The working folder of the test holds no sdx.mdb.
void TestMainForm::userDataFolderWithoutAMachineWideFolder() {
    QFETCH(bool, machineWide);
    QFETCH(bool, inDataFolder);
    QFETCH(bool, asked);
    Environment env;
    // An empty path means that no machine-wide folder is set, so the program has to look
    // elsewhere.
    TSettings::setDbPath(machineWide ? env.db.folder() : QString());
    QTemporaryDir data;
    const QString own = data.filePath(u"Stundix Light"_s);
    if (inDataFolder)
        Schema::createDatabase(own, 2026);
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    // Declared before the Run and therefore run after it ends, so the program sees the temporary
    // data folder for its whole life.
    const auto restore = qScopeGuard([&before] { qputenv("XDG_DATA_HOME", before); });
    QCOMPARE(TSettings::userDataFolder(), own);
    ModalWatcher boxes;
    int questions = 0;
    boxes.answerDialog = [&questions](QDialog &dialog) {
        // Counts the first-start question without answering it; returning false says that the
        // dialog was not handled here. The other rows must not bring up this question at all.
        questions += qobject_cast<TFirstStartDialog *>(&dialog) != nullptr;
        return false;
    };
    Run run(env);
    QCOMPARE(questions, int(asked));
    // The path was given without a slash at its end and the window shows it with one. In the
    // second row both databases exist, and the machine-wide one has to win.
    if (!asked)
        QCOMPARE(run.form.DatabaseFolder, (machineWide ? env.db.folder() : own) + u'/');
}

// Kept per user with the window's values; the mark stands on the column wherever it moved.
void TestMainForm::periodSortSurvivesARestart() {
    Environment env;
    {
        Run run(env);
        run.start();
        TPVDBGrid &grid1 = *run.form.TabSheet2->PVDBGrid1;
        grid1.horizontalHeader()->moveSection(4, 0); // "Kategorie" first
        // The title is addressed by its present place, so 0 means "Kategorie" after the move. The
        // first click sorts by it in ascending order, the second turns the order round.
        run.form.TabSheet2->TitleClick(0);
        run.form.TabSheet2->TitleClick(0);
        QCOMPARE(run.form.TabSheet2->order(),
                 (ViewStatements::Order{ViewStatements::Column::Kategorie, true}));
        run.form.close();
    }
    const auto user = env.user();
    user->beginGroup(u"Deckblatt"_s);
    // The field's name is stored and not its place, so the order stays right when the columns are
    // moved.
    QCOMPARE(user->value(u"Sortierung"_s).toString(), u"KatBez"_s);
    QCOMPARE(user->value(u"Absteigend"_s).toString(), u"1"_s);
    {
        Run run(env);
        run.start();
        const TPVDBGrid &grid1 = *run.form.TabSheet2->PVDBGrid1;
        QCOMPARE(run.form.TabSheet2->order(),
                 (ViewStatements::Order{ViewStatements::Column::Kategorie, true}));
        // The layout brings "Kategorie" back to place 0, and the sort mark has to follow it there.
        QCOMPARE(grid1.sortIndicatorColumn(), 0);
        QCOMPARE(grid1.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // Sorting is done by the query, and this text column goes through the German collation
        // there, not through a plain comparison of bytes.
        QVERIFY(run.dm.Daten.SQL.join(u' ').contains(u"COLLATE sdx_deutsch DESC"_s));
        run.form.close();
    }
    // A name this program does not sort by keeps the date order.
    user->setValue(u"Sortierung"_s, u"Bemerkungen"_s);
    // Puts the changed value into the file before the next program starts.
    user->sync();
    Run run(env);
    run.start();
    QCOMPARE(run.form.TabSheet2->order(), ViewStatements::Order{});
    // Sorted by date again, but the mark stands at 1, because the layout still has "Kategorie" in
    // front and "Datum" one place further.
    QCOMPARE(run.form.TabSheet2->PVDBGrid1->sortIndicatorColumn(), 1);
}

// Kept per user as the list's order is; the settlement page keeps its own in the database.
void TestMainForm::accountViewSurvivesARestart() {
    Environment env;
    {
        Run run(env);
        run.start();
        TAccountOverview &account = *run.form.TabSheet3;
        // Before anything is stored, the page shows the year of the program's clock, not that of
        // the computer running the test.
        QCOMPARE(account.YearEdit->text(), QString::number(run.clock.now.date().year()));
        account.ModeBox->setCurrentIndex(TAccountOverview::Monatlich);
        account.YearEdit->setText(u"2024"_s);
        run.form.close();
    }
    const auto user = env.user();
    user->beginGroup(u"Arbeitszeitkonto"_s);
    // The view is stored by its index, so "1" is the monthly mode and the order of the entries
    // must not change.
    QCOMPARE(user->value(u"Anzeige"_s).toString(), u"1"_s);
    QCOMPARE(user->value(u"Jahr"_s).toString(), u"2024"_s);
    {
        Run run(env);
        run.start();
        TAccountOverview &account = *run.form.TabSheet3;
        QCOMPARE(account.ModeBox->currentIndex(), int(TAccountOverview::Monatlich));
        QCOMPARE(account.YearEdit->text(), u"2024"_s);
        // Opens the account page, where the title proves that the restored choices are used and
        // not just shown in the fields.
        run.form.PVOfficeButton89Click();
        QCOMPARE(account.title(), u"Arbeitszeitkonto: 2024 (monatlich)"_s);
        // "Jährlich" disables the year, and so it comes back.
        account.ModeBox->setCurrentIndex(TAccountOverview::Jaehrlich);
        run.form.close();
    }
    {
        Run run(env);
        run.start();
        QCOMPARE(run.form.TabSheet3->ModeBox->currentIndex(), int(TAccountOverview::Jaehrlich));
        QVERIFY(!run.form.TabSheet3->YearEdit->isEnabled());
        run.form.close();
    }
    // What cannot be used keeps the default: the first mode, this year.
    user->setValue(u"Anzeige"_s, u"7"_s);
    // Mode 7 is not in the list and "20x4" is no number. Each value falls back for itself, to the
    // first mode and the clock's year.
    user->setValue(u"Jahr"_s, u"20x4"_s);
    user->sync();
    Run run(env);
    run.start();
    QCOMPARE(run.form.TabSheet3->ModeBox->currentIndex(), int(TAccountOverview::Woechentlich));
    QCOMPARE(run.form.TabSheet3->YearEdit->text(), QString::number(run.clock.now.date().year()));
    QVERIFY(run.form.TabSheet3->YearEdit->isEnabled());
}

void TestMainForm::layoutsAndViewStateSurviveARestart() {
    Environment env;
    // B is marked as not visible, yet it can still be chosen for the overview and has to come back
    // after the restart.
    env.db.exec(u"INSERT INTO Kategorien (Bezeichnung, Visible) VALUES ('A', 1), ('B', 0)"_s);
    {
        Run run(env);
        run.start();
        TPVDBGrid &grid1 = *run.form.TabSheet2->PVDBGrid1;
        // Brings the duration column from place 5 to the front. The width set next then belongs to
        // this column at its new place.
        grid1.horizontalHeader()->moveSection(5, 0);
        grid1.setColumnWidth(0, 150);
        run.form.TabSheet1->PVDBGrid2->horizontalHeader()->moveSection(1, 0);
        run.form.TabSheet2->ComboBox2->setCurrentIndex(2);
        run.form.TabSheet2->Edit1->setText(u"2024"_s);
        run.form.TabSheet2->ComboBox4->setCurrentIndex(2);
        run.form.TabSheet1->ComboBox1->setCurrentIndex(1);
        run.form.TabSheet1->Edit2->setText(u"2023"_s);
        run.form.close();
    }
    // The table keeps for each place which original column stands there. Moving column 5 to the
    // front gives the order 5, 0, 1, 2, 3, 4, so Feld1 is 5, Feld6 is 4 and Width1 is the width of
    // the moved column.
    QCOMPARE(env.db.value(u"SELECT Feld1 || ',' || Width1 || ',' || Feld6 FROM Datentabelle"_s)
                 .toString(),
             u"5,150,4"_s);
    Run run(env);
    run.start();
    const TPVDBGrid &grid1 = *run.form.TabSheet2->PVDBGrid1;
    QCOMPARE(grid1.columnField(0), u"GesBez"_s);
    QCOMPARE(grid1.columnWidth(0), 150);
    // The total is written into the title of the duration column wherever it stands, so a fixed
    // place for it would put the sum over another column.
    QCOMPARE(grid1.columnTitle(0), u"Gesamt: 00:00"_s);
    QCOMPARE(grid1.columnTitle(1), u"Datum"_s);
    const TPVDBGrid &grid2 = *run.form.TabSheet1->PVDBGrid2;
    QCOMPARE(grid2.columnField(0), u"AnzeigeGesamt"_s);
    QCOMPARE(grid2.columnTitle(0), u"Gesamt"_s);
    QCOMPARE(grid2.columnTitle(1), u"Anzeigezeitraum"_s);
    QCOMPARE(run.form.TabSheet2->ComboBox2->currentIndex(), 2);
    QCOMPARE(run.form.TabSheet2->Edit1->text(), u"2024"_s);
    // Index 0 is the fixed entry, so A is 1 and B is 2. ComboBox5 runs parallel to this list, and
    // its value at the same index belongs to B.
    QCOMPARE(run.form.TabSheet2->ComboBox4->currentText(), u"B"_s);
    QCOMPARE(run.form.TabSheet2->ComboBox5.value(2), u"2"_s);
    QCOMPARE(run.form.TabSheet1->ComboBox1->currentIndex(), 1);
    QCOMPARE(run.form.TabSheet1->Edit2->text(), u"2023"_s);
    // Period mode 2 has no use for the month, so its box stays disabled after the restart too.
    QVERIFY(!run.form.TabSheet2->ComboBox3->isEnabled());
}

void TestMainForm::storedViewStateOutsideTheLists() {
    Environment env;
    // No category exists, so 3 points beyond the list, and the year 1899 lies just below the
    // spinner's lowest value of 1900. Modes 0 and 2 are valid but switch off fields, which has to
    // happen at the start as well.
    env.db.exec(u"UPDATE Ansicht SET DeckAnzeige = 0, DeckKat = 3, AbrechAnzeige = 2, "
                u"DeckJahr = '1899'"_s);
    const double today = valueFromDate(testNow().date());
    // The first entry carries noon of today, the second the day before. The daily view has to find
    // one of them, so a date with a time of day still belongs to its day.
    env.db.exec(u"INSERT INTO Daten (Datum, Gesamt) VALUES (?, 0.25), (?, 0.25)"_s,
                {today + 0.5, today - 1});
    Run run(env);
    run.start();
    TPeriodOverview &period = *run.form.TabSheet2;
    // An unmatched category leaves the box without a selection. Today's entry has no category and
    // is still counted below, so the lost choice does not filter the list.
    QCOMPARE(period.ComboBox4->currentIndex(), -1);
    QVERIFY(period.DateTimePicker3->isEnabled());
    QVERIFY(!period.ComboBox3->isEnabled());
    QVERIFY(!period.Edit1->isEnabled());
    QCOMPARE(period.Edit1->text(), u"1900"_s); // the spinner keeps to its range
    QCOMPARE(run.dm.Daten.RecordCount(), 1);
    QVERIFY(!run.form.TabSheet1->Edit2->isEnabled());
}

void TestMainForm::unreadableViewStateTakesDefaults_data() {
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("periodMode");

    // The mode in the same row is still good and has to be used, even though the year beside it
    // cannot be read.
    QTest::newRow("period year no number")
        << u"UPDATE Ansicht SET DeckJahr = 'zwei', DeckAnzeige = 2"_s
        << u"'zwei' ist kein gültiger Integerwert"_s << 2;
    QTest::newRow("settlement year no number")
        << u"UPDATE Ansicht SET AbrechJahr = '', DeckAnzeige = 1"_s
        << u"'' ist kein gültiger Integerwert"_s << 1;
    // Two years are bad but only the first is reported. The mode was not touched, so the 1 comes
    // from the new database.
    QTest::newRow("both years, one message")
        << u"UPDATE Ansicht SET DeckJahr = 'zwei', AbrechJahr = 'drei'"_s
        << u"'zwei' ist kein gültiger Integerwert"_s << 1;
    // Without a row there is no mode to read either, so the first one, 0, is expected.
    QTest::newRow("no row") << u"DELETE FROM Ansicht"_s << TMainForm::missingViewStateText() << 0;
}

// One message; the start goes on with the defaults for what could not be read, and the close
// stores sound values, so the next start is clean.
void TestMainForm::unreadableViewStateTakesDefaults() {
    QFETCH(QString, spoil);
    QFETCH(QString, message);
    QFETCH(int, periodMode);
    Environment env;
    QVERIFY(env.db.exec(spoil));
    QString createdYear;
    {
        ModalWatcher boxes;
        Run run(env);
        // Taken before start(), as the year the window was made with. Later comparisons show that
        // an unreadable year leaves it alone, on the period page and on the settlement page.
        createdYear = run.form.TabSheet2->Edit1->text();
        run.start();
        QCOMPARE(boxes.texts, QStringList{message});
        QCOMPARE(run.form.TabSheet2->ComboBox2->currentIndex(), periodMode);
        QCOMPARE(run.form.TabSheet2->Edit1->text(), createdYear);
        QCOMPARE(run.form.TabSheet1->Edit2->text(), createdYear);
        // The spinner keeps a number of its own beside the text; if the two differed, the next
        // click would jump to another year.
        QCOMPARE(run.form.TabSheet2->UpDown2->Position(), createdYear.toInt());
        // The refresh ran: the duration column carries the total.
        QCOMPARE(run.form.TabSheet2->PVDBGrid1->columnTitle(5), u"Gesamt: 00:00"_s);
        // Closing repairs the stored state. Where the row was missing it is created again, which
        // the count of 1 below confirms.
        run.form.close();
    }
    QCOMPARE(env.db.value(u"SELECT COUNT(*) FROM Ansicht"_s).toInt(), 1);
    QCOMPARE(env.db.value(u"SELECT DeckJahr FROM Ansicht"_s).toString(), createdYear);
    QCOMPARE(env.db.value(u"SELECT AbrechJahr FROM Ansicht"_s).toString(), createdYear);
    QCOMPARE(env.db.value(u"SELECT DeckAnzeige FROM Ansicht"_s).toInt(), periodMode);

    // A fresh watcher, so that it holds only what the second start says, which has to be nothing.
    ModalWatcher boxes;
    Run again(env);
    again.start();
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(again.form.TabSheet2->ComboBox2->currentIndex(), periodMode);
}

// A start that failed on the file: closing stores the window values and leaves the file alone,
// without a safety copy.
void TestMainForm::failedStartWritesOnlyTheWindowValues() {
    Environment env;
    // Values unlike the defaults, so defaults written over them at the close would change the file
    // and show up in the comparison of its bytes.
    QVERIFY(env.db.exec(u"UPDATE Datentabelle SET Width1 = 222"_s));
    QVERIFY(env.db.exec(u"UPDATE Ansicht SET DeckJahr = '2024'"_s));
    // The lack of this table is what makes the start fail after the file has already been opened.
    QVERIFY(env.db.exec(u"DROP TABLE Kategorien"_s));
    // Ends the test's own connection before the bytes are read, so they are the finished state of
    // the file.
    env.db.database().close();
    QFile file(env.db.file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        ModalWatcher boxes;
        Run run(env);
        run.start();
        QCOMPARE(boxes.texts.size(), 1);
        // The connection alone does not mean that the start succeeded. The file is open here, so
        // closing must not take that as permission to save into it.
        QVERIFY(run.dm.ADOConnection1.Connected());
        // A position other than the default shows that the window values are stored even after
        // such a start.
        run.form.move(70, 80);
        run.form.close();
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(!QFileInfo::exists(TBackup::folderOf(env.db.file())));
    const auto user = env.user();
    QCOMPARE(user->value(u"LEFT"_s).toInt(), 70);
    QCOMPARE(user->value(u"MAX"_s).toInt(), 0);
}

void TestMainForm::quitEntryStoresLikeClosing() {
    Environment env;
    Run run(env);
    run.start();
    run.form.TabSheet2->ComboBox3->setCurrentIndex(6);
    // Calling the signal has the same effect as emitting it. The button that ends the program must
    // not stay marked as the active group.
    run.form.Panel1->PVOfficeButton34->clicked();
    QVERIFY(!run.form.isVisible());
    QVERIFY(!run.form.Panel1->PVOfficeButton34->Active());
    QCOMPARE(env.db.value(u"SELECT DeckMonat FROM Ansicht"_s).toInt(), 6);
    QCOMPARE(env.user()->value(u"WIDTH"_s).toInt(), 882);
}

// A sound file gets its write-ahead log at the start (the daily copy reads beside the
// changes) and stands alone again after the close.
void TestMainForm::soundFileRunsWithALogBeside() {
    Environment env;
    // Byte 18 of the header: 1 for the journal, 2 for the write-ahead log.
    const auto journal = [&env] {
        // Gives 0 when the file cannot be opened, which neither of the two valid values equals, so
        // a missing file fails the comparison.
        QFile file(env.db.file());
        return file.open(QIODevice::ReadOnly) ? int(file.read(20).at(18)) : 0;
    };
    QCOMPARE(journal(), 1);
    {
        Run run(env);
        run.start();
        QCOMPARE(journal(), 2);
        // Closing the window is not yet the end of the connection; the checks follow after the
        // block, when the whole Run is gone.
        run.form.close();
    }
    QCOMPARE(journal(), 1);
    QVERIFY(!QFile::exists(env.db.file() + u"-wal"_s));
}

void TestMainForm::groupsAndTabs() {
    Environment env;
    Run run(env);
    run.start();
    TNavigationMenu &menu = *run.form.Panel1;
    QVERIFY(menu.PVOfficeButton1->Active());
    // The second pass clicks the group that is already active, which must not switch it off or
    // bring back another one.
    for (int i = 0; i < 2; ++i) {
        emit menu.PVOfficeButton32->clicked();
        QVERIFY(menu.PVOfficeButton32->Active());
        QVERIFY(!menu.PVOfficeButton1->Active());
        QVERIFY(!menu.PVOfficeButton4->Active());
        QCOMPARE(menu.activeGroup(), TNavigationMenu::Optionen);
        // The list in front is the last child of the menu box.
        QCOMPARE(menu.PVOfficeButton8->children().constLast(), menu.ConfigList);
    }

    // The settlement's query is opened by the first visit to its page; before that it stays closed
    // to keep the start short of work nobody has asked for.
    emit run.form.PVOfficeButton88->clicked();
    QCOMPARE(run.form.PageControl1->currentIndex(), 1);
    QVERIFY(run.form.PVOfficeButton88->Active());
    QVERIFY(!run.form.PVOfficeButton87->Active());
    QVERIFY(run.dm.Abrechnung.Active());
    emit run.form.PVOfficeButton87->clicked();
    QCOMPARE(run.form.PageControl1->currentIndex(), 0);
    QVERIFY(run.form.PVOfficeButton87->Active());
}

// At the window's first size every button and field of each page's filter bar is seen whole.
void TestMainForm::everyControlOfThePagesFits() {
    Environment env;
    Run run(env);
    run.start();
    QCOMPARE(run.form.size(), QSize(882, 461));
    for (int index = 0; index < run.form.PageControl1->count(); ++index) {
        // Each page has to be in front while it is measured, because visibility and layout of its
        // controls are checked as shown.
        run.form.PageControl1->setCurrentIndex(index);
        QWidget *page = run.form.PageControl1->currentWidget();
        // The first button found on the page is taken as the filter bar, and its direct children
        // as the controls in it. Both the visible area and the controls are measured in the bar's
        // own coordinates.
        auto *bar = page->findChild<TPVOfficeButton *>();
        QVERIFY(bar);
        // The bar's border takes the outermost pixels.
        const QRect seen = bar->rect()
                               .intersected(QRect(bar->mapFrom(page, QPoint(0, 0)), page->size()))
                               .adjusted(2, 2, -2, -2);
        for (QWidget *control : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QRect used = control->geometry();
            // A label needs the room of its text only.
            if (const auto *label = qobject_cast<QLabel *>(control))
                used.setWidth(label->fontMetrics().horizontalAdvance(label->text()));
            // Controls that the page itself hides need no room. Asking relative to the bar keeps
            // the answer independent of whether the bar's parents are shown.
            if (control->isVisibleTo(bar)) {
                QVERIFY2(seen.contains(used),
                         qPrintable(QString::fromLatin1(page->metaObject()->className()) + u": "_s +
                                    control->accessibleName() + control->toolTip()));
            }
        }
    }
}

// A database made before the account gets its tables at the start, after the daily copy, and
// the account page and the balance on the sum bars work on it.
void TestMainForm::pagesOpenOnTodaysPeriod_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("accountYear");
    QTest::addColumn<QString>("payrollYear");
    QTest::addColumn<int>("payrollMonth");
    // 1 January 2027 is a Friday and belongs to week 53 of 2026, so the account page shows 2026
    // while the surcharge page already shows January 2027, index 0.
    QTest::newRow("New Year, week 53 of the year before")
        << QDateTime(QDate(2027, 1, 1), QTime(0, 5)) << u"2026"_s << u"2027"_s << 0;
    QTest::newRow("the first Monday of week 1")
        << QDateTime(QDate(2027, 1, 4), QTime(8, 0)) << u"2027"_s << u"2027"_s << 0;
    // The opposite case: 31 December 2024 is a Tuesday in week 1 of 2025. The account page is a
    // year ahead of the calendar, and the month index 11 is December.
    QTest::newRow("New Year's Eve in week 1 of the year after")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 55)) << u"2025"_s << u"2024"_s << 11;
    QTest::newRow("a leap day") << QDateTime(QDate(2028, 2, 29), QTime(12, 0)) << u"2028"_s
                                << u"2028"_s << 1;
}

// The account page opens on the year of today's week, "Zuschläge" on today's month.
void TestMainForm::pagesOpenOnTodaysPeriod() {
    QFETCH(QDateTime, now);
    QFETCH(QString, accountYear);
    QFETCH(QString, payrollYear);
    QFETCH(int, payrollMonth);
    Environment env;
    Run run(env, now);
    run.start();
    QCOMPARE(run.form.TabSheet3->YearEdit->text(), accountYear);
    QCOMPARE(run.form.TabSheet4->YearEdit->text(), payrollYear);
    QCOMPARE(run.form.TabSheet4->MonthBox->currentIndex(), payrollMonth);
}

void TestMainForm::accountTabAndOlderDatabase() {
    Environment env;
    // QFile::copy() does not overwrite, so the new database has to go first. The copy takes over
    // the permissions of its source, which may be read-only, hence the write permission set
    // afterwards.
    QFile::remove(env.db.file());
    QVERIFY(QFile::copy(QStringLiteral(OLD_DATABASE), env.db.file()));
    QFile::setPermissions(env.db.file(), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(!env.db.value(u"SELECT 1 FROM Sollzeiten"_s).isValid());
    Run run(env);
    run.start();
    // The start added the missing table with one row of settings and left the two old entries in
    // place.
    QCOMPARE(env.db.value(u"SELECT count(*) FROM Sollzeiten"_s).toInt(), 1);
    QCOMPARE(env.db.value(u"SELECT count(*) FROM Daten"_s).toInt(), 2);
    QTRY_COMPARE(TBackup::copiesIn(TBackup::folderOf(env.db.file())).size(),
                 1); // in the background

    emit run.form.PVOfficeButton89->clicked();
    QCOMPARE(run.form.PageControl1->currentIndex(), 2);
    QVERIFY(run.form.PVOfficeButton89->Active());
    QVERIFY(!run.form.PVOfficeButton87->Active());
    QVERIFY(!run.form.PVOfficeButton88->Active());
    QVERIFY(run.form.TabSheet3->BalanceLabel->text().startsWith(u"Kein Arbeitszeitkonto"_s));

    AccountSettings settings = run.dm.Account.settings();
    settings.firstDay = QDate(2024, 3, 4);
    // The account begins on Monday, 4 March 2024, and the clock stands on the Tuesday, so two days
    // of 8 hours are due. Set before store(), so that whatever recalculates on saving already sees
    // this day.
    run.clock.now = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
    run.dm.Account.store(settings);
    emit run.form.PVOfficeButton87->clicked();
    QVERIFY(!run.form.PVOfficeButton89->Active());
    // 8:30 on Monday and 4:00 across midnight on Tuesday against 16 hours.
    auto *balance = run.form.TabSheet2->findChild<QLabel *>(u"BalanceLabel"_s);
    // The entries come to 12:30 against 16:00, which leaves the -03:30 expected below.
    QVERIFY(balance);
    // Summed once the window has painted its rows; a screen reader reads what is shown.
    QTRY_COMPARE(balance->text(), u"Saldo: -03:30"_s);
    QVERIFY(balance->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(balance)->text(QAccessible::Name),
             u"Saldo: -03:30"_s);

    // The surcharge page on the same file, its wage column added at the start.
    QVERIFY(env.db.value(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s).isNull());
    emit run.form.PVOfficeButton90->clicked();
    QCOMPARE(run.form.PageControl1->currentIndex(), 3);
    QVERIFY(run.form.PVOfficeButton90->Active());
    QVERIFY(!run.form.PVOfficeButton87->Active());
    QVERIFY(!run.form.PVOfficeButton89->Active());
    QCOMPARE(run.form.TabSheet4->Bands.RecordCount(), 6);
    // Both pages offer the same categories, including the fixed first entry, so the lists have to
    // be equally long.
    QCOMPARE(run.form.TabSheet4->CategoryBox->count(), run.form.TabSheet2->ComboBox4->count());
    emit run.form.PVOfficeButton88->clicked();
    QVERIFY(!run.form.PVOfficeButton90->Active());

    // The fifth page, "Arbeitszeitgesetz", checks the month it shows.
    emit run.form.PVOfficeButton91->clicked();
    QCOMPARE(run.form.PageControl1->currentIndex(), 4);
    QVERIFY(run.form.PVOfficeButton91->Active());
    QVERIFY(!run.form.PVOfficeButton88->Active());
    QVERIFY(run.form.TabSheet5->title().startsWith(u"Arbeitszeitgesetz "_s));
    emit run.form.PVOfficeButton87->clicked();
    QVERIFY(!run.form.PVOfficeButton91->Active());
}

void TestMainForm::databaseFolderCommand_data() {
    QTest::addColumn<bool>("choose");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("boxes");
    // The number of boxes tells the course: the explanation alone, the explanation and the advice
    // to restart, or both with the refusal between them.
    QTest::newRow("cancelled") << false << false << 1;
    QTest::newRow("stored") << true << false << 2;
    QTest::newRow("refused") << true << true << 3;
}

void TestMainForm::databaseFolderCommand() {
    QFETCH(bool, choose);
    QFETCH(bool, refuse);
    Environment env;
    QTemporaryDir other;
    Run run(env);
    run.start();
    Schema::createDatabase(other.path(), 2026);
    if (choose)
        env.chosenFile = other.filePath(u"sdx.mdb"_s);
    // Done after the program has started, so it opened its database normally and only the storing
    // of the new folder fails.
    if (refuse)
        env.refuseMachineWrites();
    ModalWatcher boxes;
    run.form.Label24Click();
    QTEST(int(boxes.texts.size()), "boxes");
    // What holds on this system: the machine-wide file and who may write it, no Windows rights.
    QCOMPARE(boxes.texts.first(),
             u"Der Datenbankordner gilt für alle Benutzer dieses Rechners. Er steht in der Datei "
             u"„%1“; ändern kann ihn nur, wer diese Datei schreiben darf (in der Regel nur der "
             u"Administrator, root). %2"_s.arg(
                 env.settings.filePath(refuse ? u"blocker/system"_s : u"system"_s) +
                     u"/Morvana-Net/Stundix Light.conf"_s,
                 refuse ? u"Sie dürfen ihn nicht ändern."_s : u"Sie dürfen ihn ändern."_s));
    if (choose)
        QCOMPARE(boxes.texts.last(), u"Das Programm muss neu gestartet werden, damit die "
                                     u"Änderungen wirksam werden!"_s);
    if (refuse)
        QVERIFY(boxes.texts[1].startsWith(u"Sie haben leider keine Berechtigungen"_s));
    QCOMPARE(boxes.titles.first(), u"Information"_s);
    // The window names the chosen folder in both rows with a choice, even where storing was
    // refused, while the open connection is left as it was.
    QCOMPARE(run.form.DatabaseFolder, (choose ? other.path() : env.db.folder()) + u'/');
    // The running program stays on the database it opened.
    QCOMPARE(run.dm.ADOConnection1.fileName(), env.db.file());
}

// "Datenbankpfad" with a file that is no database: said, the file dialog again, and nothing
// stored when it is then cancelled.
void TestMainForm::databaseFolderCommandRefusesAnUnusableFile() {
    Environment env;
    Run run(env);
    run.start();
    QTemporaryDir other;
    QFile bad(other.filePath(u"sdx.mdb"_s));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("kein SQLite, nur Text " + QByteArray(2000, 'x'));
    bad.close();
    // The bad file is answered first, then the repeated dialog is cancelled.
    env.chosenFiles = {bad.fileName(), QString()};
    ModalWatcher boxes;
    run.form.Label24Click();
    QCOMPARE(env.dialogs, 2);
    // The explanation and the refusal, and no advice to restart, since nothing was changed.
    QCOMPARE(boxes.texts.size(), 2);
    QVERIFY2(boxes.texts[1].contains(u"Die Datei ist keine Datenbank."_s),
             qPrintable(boxes.texts[1]));
    QCOMPARE(run.form.DatabaseFolder, env.db.folder() + u'/');
    // Still without the final slash, so this is the value that Environment stored and the command
    // has not written it again.
    QCOMPARE(TSettings::dbPath(), env.db.folder());
}

void TestMainForm::infoWindowHoldsTheMainWindow() {
    Environment env;
    Run run(env);
    run.start();
    emit run.form.Panel1->Label28->clicked();
    QVERIFY(run.info.isVisible());
    QVERIFY(blockedBy(&run.form, &run.info));
    QCOMPARE(run.info.size(), QSize(406, 195));
    // Centred on the frame of the main window, title bar included, and not on the area inside it.
    QCOMPARE(run.info.pos(), centredPosition(run.form.frameGeometry(), run.info.size()));
    emit run.info.PVOfficeButton3->clicked();
    QVERIFY(!run.info.isVisible());
    QVERIFY(unblocked(&run.form));
}

void TestMainForm::addressWithoutAProgramToOpenIt_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("Homepage / Kontakt")
        << u"Label29"_s << TSettings::homePage() << TSettings::homePage();
    QTest::newRow("Info: homepage")
        << u"Label2"_s << TSettings::homePage() << TSettings::homePage();
    // The address shown to the user and the one passed on differ only here: the program opens it
    // with "mailto:" in front, but the user should get the bare address to copy.
    QTest::newRow("Info: mail") << u"Label3"_s << TSettings::contactMail()
                                << u"mailto:"_s + TSettings::contactMail();
}

// Without a browser or a mail program the user gets the address to copy.
void TestMainForm::addressWithoutAProgramToOpenIt() {
    QFETCH(QString, link);
    QFETCH(QString, address);
    QFETCH(QString, url);
    Environment env;
    Run run(env);
    run.start();
    QString text;
    Qt::TextInteractionFlags flags;
    QTimer inspect;
    // The message box keeps the click below from returning until it is closed. The timer fires
    // inside the box's own event loop, reads what the test needs and closes it, since the box is
    // gone by the time the checks run.
    connect(&inspect, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            flags = box->textInteractionFlags();
            box->accept();
        }
    });
    // Has to run before the click, otherwise nothing would close the box and the test would hang.
    inspect.start(10);
    TLinkLabel *label = link == u"Label29"_s  ? run.form.Panel1->Label29
                        : link == u"Label2"_s ? run.info.Label2
                                              : run.info.Label3;
    emit label->clicked();
    QCOMPARE(env.openedUrls, QStringList{url});
    QVERIFY2(text.endsWith(u"\n\n"_s + address), qPrintable(text));
    QVERIFY(text.startsWith(u"Es ist kein"_s));
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
}

void TestMainForm::centredBoxPosition() {
    // Horizontally 100 + (882 - 300) / 2 = 391. Vertically (633 - 120) / 2 is 256.5, which is cut
    // to 256 and gives 356.
    QCOMPARE(centredPosition(QRect(100, 100, 882, 633), QSize(300, 120)), QPoint(391, 356));
    QCOMPARE(centredPosition(QRect(0, 0, 101, 51), QSize(30, 21)), QPoint(35, 15));
}

// The pages lie where an installation has them, relative to this test program.
void TestMainForm::helpOpensThePageOfTheView() {
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/"_s STUNDIX_HELP_RELATIVE_DIR);
    // Creating the link needs its parent folder to exist, and it fails if something already has
    // that name, so a link left by an interrupted run is removed first.
    QDir().mkpath(QFileInfo(folder).path());
    QFile::remove(folder);
    QVERIFY(QFile::link(QStringLiteral(STUNDIX_HELP_BUILD_DIR), folder));
    // Removes the link and not the pages it points to. The test of the missing help relies on this
    // folder being gone.
    const auto unlink = qScopeGuard([&] { QFile::remove(folder); });

    Environment env;
    Run run(env);
    run.start();
    ModalWatcher watcher;
    emit run.form.Panel1->Label27->clicked();
    QVERIFY(run.form.helpWindow());
    QVERIFY(run.form.helpWindow()->isVisible());
    QCOMPARE(run.form.helpWindow()->currentPage(), u"zeitraum.htm"_s);

    emit run.form.PVOfficeButton88->clicked();
    QTest::keyClick(&run.form, Qt::Key_F1);
    QCOMPARE(run.form.helpWindow()->currentPage(), u"abrechnung.htm"_s);
    emit run.form.PVOfficeButton90->clicked();
    QTest::keyClick(&run.form, Qt::Key_F1);
    QCOMPARE(run.form.helpWindow()->currentPage(), u"zuschlaege.htm"_s);

    // Any window can have its own help page: helpOnF1() ties F1 in it to the page named, whatever
    // view is open in the main window.
    QWidget dialog;
    run.form.helpOnF1(dialog, u"kategorien.htm"_s);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    QCOMPARE(run.form.helpWindow()->currentPage(), u"kategorien.htm"_s);
    QVERIFY(!QApplication::activeModalWidget());
    dialog.hide();

    // From a dialog that blocks the program the help takes the input until it is closed.
    dialog.setWindowModality(Qt::ApplicationModal);
    // The modality changed above takes effect only when the window is shown, which is why the
    // dialog was hidden before.
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    QTest::keyClick(&dialog, Qt::Key_F1);
    QCOMPARE(QApplication::activeModalWidget(), run.form.helpWindow());
    QVERIFY(run.form.helpWindow()->isVisible());
    run.form.helpWindow()->close();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    dialog.hide();
    emit run.form.Panel1->Label27->clicked();
    // The help was modal only for the dialog that blocked the program. Opened from the main window
    // again, it has to leave the input free, although it is the same window.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(run.form.helpWindow()->isVisible());
    QCOMPARE(watcher.texts, QStringList());
}

void TestMainForm::helpWithoutItsPagesSaysSo() {
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/"_s STUNDIX_HELP_RELATIVE_DIR);
    // A precondition, not a result: with the pages in place the message could not appear.
    QVERIFY(!QFileInfo::exists(folder));
    Environment env;
    Run run(env);
    run.start();
    ModalWatcher watcher;
    emit run.form.Panel1->Label27->clicked();
    QCOMPARE(watcher.texts,
             QStringList{u"Die Hilfe konnte nicht geöffnet werden: Ihre Seiten wurden nicht "
                         "gefunden. Bitte das Programm neu installieren."_s});
    // The pages are looked for before a window is made, so no empty help window remains.
    QCOMPARE(run.form.helpWindow(), nullptr);
}

void TestMainForm::discardQuestion_data() {
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QString>("question");
    // One window takes the singular, two are joined by "und", and three have a comma before it.
    // The names appear in the order of the list.
    QTest::newRow("the entry editor")
        << QStringList{u"Neuer Eintrag"_s}
        << u"Was im Fenster „Neuer Eintrag“ eingegeben ist, ist nicht gespeichert. Verwerfen "
           u"und das Programm beenden?"_s;
    QTest::newRow("a new category over it")
        << QStringList{u"Neue Kategorie"_s, u"Neuer Eintrag"_s}
        << u"Was in den Fenstern „Neue Kategorie“ und „Neuer Eintrag“ eingegeben ist, ist nicht "
           u"gespeichert. Verwerfen und das Programm beenden?"_s;
    QTest::newRow("three windows")
        << QStringList{u"Neue Kategorie"_s, u"Kategorien"_s, u"Neuer Eintrag"_s}
        << u"Was in den Fenstern „Neue Kategorie“, „Kategorien“ und „Neuer Eintrag“ eingegeben "
           u"ist, ist nicht gespeichert. Verwerfen und das Programm beenden?"_s;
}

// Asked when the main window is closed again while these windows hold it.
void TestMainForm::discardQuestion() {
    QFETCH(QStringList, windows);
    QTEST(TMainForm::discardQuestion(windows), "question");
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
