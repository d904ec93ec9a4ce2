/*
 * Runs the main window: a navigation menu beside five pages under a row of tabs, with window,
 * columns and choosers restored at the start and stored at the end. The constructor ends in
 * FormCreate(), which settles the database folder but does not connect. The first showing goes
 * through FormShow() to startUp(), which connects, restores the view and fills the lists. Closing
 * goes through closeEvent() to FormCloseQuery(), which stores the layout only if mStarted says
 * that startUp() got to its end. Commands such as printing and editing leave as signals for others
 * to carry out.
 */
#include "app/TMainForm.h"

#include "app/BlockedClose.h"
#include "app/THelpWindow.h"
#include "app/TInfoForm.h"
#include "app/TNavigationMenu.h"
#include "app/WindowPosition.h"
#include "editors/EditorBoxes.h"
#include "editors/TEditorWindow.h"
#include "editors/TFirstStartDialog.h"
#include "editors/TMovedDatabase.h"
#include "rules/EConvertError.h"
#include "store/AccountSchema.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TBackup.h"
#include "store/TDM.h"
#include "store/TSettings.h"
#include "store/ViewStatements.h"
#include "views/TAccountOverview.h"
#include "views/TLawOverview.h"
#include "views/TPayrollOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/CentredBox.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeScheme.h"
#include "widgets/TLinkLabel.h"
#include "widgets/UiLog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QKeyEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// An empty folder stays empty, because it stands for the working folder; with a separator added it
// would become the root. "/data" gives "/data/", while a path that already ends in either kind of
// slash is returned as it is.
QString withSeparator(const QString &folder) {
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

QString noRightsText() {
    return u"Sie haben leider keine Berechtigungen diese Änderung durchzuführen!\n"
           u"Bitte wenden Sie sich an Ihren Systemadministrator"_s;
}

// The start of the file dialog at start-up: where a user keeps their files, not the program's.
QString openFolderAtStart() {
    const QString own = TSettings::userDataFolder();
    if (QFileInfo(own).isDir())
        return own;
    // The documents folder need not exist, or may have no name at all on some systems; the home
    // folder is the last resort.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

TPVOfficeButton *viewTab(PVOfficeScheme scheme, const QString &caption, int width, QWidget *strip,
                         int left) {
    auto *tab = new TPVOfficeButton(strip);
    applyPVOfficeScheme(*tab, scheme);
    tab->setCaption(caption);
    tab->setGeometry(left, 5, width, 20);
    // More than a hint for screen readers: pageTabs() recognises the tabs by this kind. A button
    // in the bar without it would be left out of keyboard switching and of the tab stops.
    tab->setAccessibleKind(TPVAccessibleKind::PageTab);
    tab->setKeyboardActivatable(true);
    return tab;
}

// A plain top-level widget counts as a client area; screen readers look for a frame.
QAccessibleInterface *windowFactory(const QString &className, QObject *object) {
    if (className == QLatin1StringView(TMainForm::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1StringView(TInfoForm::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    // Null leaves the object to Qt, which goes on to other factories and to the names of the base
    // classes, so all other widgets keep their usual interface.
    return nullptr;
}

} // namespace

// The place of a name in this list is the number kept in the "Feld" columns of the database, so
// reordering the list would rearrange the stored layouts of users. DatenTitel runs parallel to it:
// index 4 is the field "KatBez" with the title "Kategorie".
const QStringList TMainForm::DatenFeldnamen{u"Datum"_s,     u"Von"_s,    u"Bis"_s,
                                            u"Aufschlag"_s, u"KatBez"_s, u"GesBez"_s};
const QStringList TMainForm::DatenTitel{u"Datum"_s,     u"Von"_s,       u"Bis"_s,
                                        u"Aufschlag"_s, u"Kategorie"_s, u"Gesamt"_s};
const QStringList TMainForm::AbrechnFeldnamen{u"Anzeigezeitraum"_s, u"AnzeigeGesamt"_s};

// Any field but "AnzeigeGesamt", an unknown one included, gets the title of the period column.
QString TMainForm::settlementColumnTitle(const QString &fieldName) {
    return fieldName == u"AnzeigeGesamt"_s ? u"Gesamt"_s : u"Anzeigezeitraum"_s;
}

TMainForm::TMainForm(TDM &dm, Desktop desktop)
    : QWidget(nullptr), mDM(dm), mDesktop(std::move(desktop)),
      mMoved(std::make_unique<TMovedDatabase>(dm.ADOConnection1, this, dm.clock(),
                                              mDesktop.chooseSaveFile)) {
    // A local static is initialised once per process, so a further main window does not install
    // the factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&windowFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setWindowTitle(u"Stundix Light"_s);
    setMinimumSize(882, 461);
    onBlockedCloseRequest(this, [this] { blockedCloseRequested(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new TNavigationMenu(this);
    layout->addWidget(Panel1);

    PVOfficeButton16 = new TPVOfficeButton(this);
    applyPVOfficeScheme(*PVOfficeButton16, PVOfficeScheme::MainColumn);
    layout->addWidget(PVOfficeButton16, 1);
    auto *right = new QVBoxLayout(PVOfficeButton16);
    right->setContentsMargins(8, 8, 8, 8);
    right->setSpacing(0);
    PVOfficeButton86 = new TPVOfficeButton(PVOfficeButton16);
    applyPVOfficeScheme(*PVOfficeButton86, PVOfficeScheme::CaptionBar);
    PVOfficeButton86->setFixedHeight(25);
    PVOfficeButton86->setAccessibleName(u"Ansichten"_s);
    right->addWidget(PVOfficeButton86);
    // The left edges add up the widths before them with gaps of 2: 4, 135, 298, 429 and 511.
    // pageTabs() sorts by these positions, so they also decide which page a tab stands for on the
    // keyboard.
    PVOfficeButton87 =
        viewTab(PVOfficeScheme::ViewTabFirst, u"Zeitraumübersicht"_s, 129, PVOfficeButton86, 4);
    PVOfficeButton88 = viewTab(PVOfficeScheme::ViewTabSecond, u"Abrechnungsübersicht"_s, 161,
                               PVOfficeButton86, 4 + 129 + 2);
    PVOfficeButton89 = viewTab(PVOfficeScheme::ViewTabSecond, u"Arbeitszeitkonto"_s, 129,
                               PVOfficeButton86, 4 + 129 + 2 + 161 + 2);
    PVOfficeButton90 = viewTab(PVOfficeScheme::ViewTabSecond, u"Zuschläge"_s, 80, PVOfficeButton86,
                               4 + 129 + 2 + 161 + 2 + 129 + 2);
    PVOfficeButton91 = viewTab(PVOfficeScheme::ViewTabSecond, u"Arbeitszeitgesetz"_s, 129,
                               PVOfficeButton86, 4 + 129 + 2 + 161 + 2 + 129 + 2 + 80 + 2);
    PVOfficeButton87->setActive(true);

    PageControl1 = new QStackedWidget(PVOfficeButton16);
    TabSheet2 = new TPeriodOverview(dm, PageControl1);
    TabSheet1 = new TSettlementOverview(dm, PageControl1);
    // The order of the addWidget() calls gives the page numbers: TabSheet2 is 0, TabSheet1 is 1,
    // and the other three follow as 2 to 4. It must match the tabs from left to right, since
    // showTab() and updateTabStops() use one index for both.
    PageControl1->addWidget(TabSheet2);
    PageControl1->addWidget(TabSheet1);
    TabSheet3 = new TAccountOverview(dm, PageControl1);
    PageControl1->addWidget(TabSheet3);
    TabSheet4 = new TPayrollOverview(dm, PageControl1);
    PageControl1->addWidget(TabSheet4);
    // This page is handed the category boxes of the period page; readMasterData() fills no pair of
    // its own for it.
    TabSheet4->shareCategories(*TabSheet2->ComboBox4, TabSheet2->ComboBox5);
    TabSheet5 = new TLawOverview(dm, PageControl1);
    PageControl1->addWidget(TabSheet5);
    right->addWidget(PageControl1, 1);
    // FormCreate() sets the flag at its end and FormShow() clears it just before startUp(). In
    // between no database is connected, so the period page must not try to read its list.
    TabSheet2->refreshBlocked = [this] {
        return FirstShowPending;
    };
    connect(PageControl1, &QStackedWidget::currentChanged, this, &TMainForm::updateTabStops);
    // Anywhere in the window, also in a list, as in a tab widget's pages.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this), &QShortcut::activated,
            this,
            guarded([this] { showTab((PageControl1->currentIndex() + 1) % pageTabs().size()); }));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this), &QShortcut::activated,
            this, guarded([this] {
                const qsizetype count = pageTabs().size();
                // Adding count - 1 rather than subtracting 1 keeps the remainder from turning
                // negative: with 5 tabs, page 0 goes to (0 + 5 - 1) % 5 = 4.
                showTab((PageControl1->currentIndex() + count - 1) % count);
            }));

    TNavigationMenu &menu = *Panel1;
    connect(menu.PVOfficeButton1, &TPVOfficeButton::clicked, this,
            &TMainForm::PVOfficeButton1Click);
    connect(menu.PVOfficeButton32, &TPVOfficeButton::clicked, this,
            &TMainForm::PVOfficeButton32Click);
    connect(menu.PVOfficeButton4, &TPVOfficeButton::clicked, this,
            &TMainForm::PVOfficeButton4Click);
    connect(menu.PVOfficeButton34, &TPVOfficeButton::clicked, this,
            &TMainForm::PVOfficeButton34Click);
    connect(PVOfficeButton87, &TPVOfficeButton::clicked, this,
            guarded([this] { PVOfficeButton87Click(); }));
    connect(PVOfficeButton88, &TPVOfficeButton::clicked, this,
            guarded([this] { PVOfficeButton88Click(); }));
    connect(PVOfficeButton89, &TPVOfficeButton::clicked, this,
            guarded([this] { PVOfficeButton89Click(); }));
    connect(PVOfficeButton90, &TPVOfficeButton::clicked, this,
            guarded([this] { PVOfficeButton90Click(); }));
    connect(PVOfficeButton91, &TPVOfficeButton::clicked, this,
            guarded([this] { PVOfficeButton91Click(); }));
    connect(menu.Label1, &TLinkLabel::clicked, this, &TMainForm::addEntryRequested);
    connect(menu.Label8, &TLinkLabel::clicked, this, &TMainForm::changeEntryRequested);
    connect(menu.Label2, &TLinkLabel::clicked, this, &TMainForm::deleteEntryRequested);
    connect(menu.Label24, &TLinkLabel::clicked, this, &TMainForm::Label24Click);
    connect(menu.Label5, &TLinkLabel::clicked, this, &TMainForm::categoryListRequested);
    connect(menu.Label25, &TLinkLabel::clicked, this, &TMainForm::surchargesRequested);
    connect(menu.Label31, &TLinkLabel::clicked, this, &TMainForm::accountSettingsRequested);
    connect(menu.Label32, &TLinkLabel::clicked, this, &TMainForm::restoreRequested);
    connect(TabSheet3, &TAccountOverview::printRequested, this, &TMainForm::printAccountRequested);
    connect(TabSheet3, &TAccountOverview::daysOffRequested, this, &TMainForm::daysOffRequested);
    connect(TabSheet4, &TPayrollOverview::printRequested, this, &TMainForm::printPayrollRequested);
    connect(TabSheet5, &TLawOverview::printRequested, this, &TMainForm::printLawRequested);
    connect(menu.Label27, &TLinkLabel::clicked, this, &TMainForm::Label27Click);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TMainForm::Label27Click);
    connect(menu.Label29, &TLinkLabel::clicked, this, &TMainForm::Label29Click);
    connect(menu.Label28, &TLinkLabel::clicked, this, &TMainForm::Label28Click);
    connect(TabSheet2, &TPeriodOverview::editRequested, this, &TMainForm::changeEntryRequested);
    connect(TabSheet2, &TPeriodOverview::addRequested, this, &TMainForm::addEntryRequested);
    connect(TabSheet2, &TPeriodOverview::copyRequested, this, &TMainForm::copyEntryRequested);
    connect(TabSheet2, &TPeriodOverview::deleteRequested, this, &TMainForm::deleteEntryRequested);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this), &QShortcut::activated, this,
            &TMainForm::addEntryRequested);
    connect(TabSheet1, &TSettlementOverview::editRequested, this, &TMainForm::changeEntryRequested);
    connect(TabSheet2, &TPeriodOverview::printRequested, this, &TMainForm::printPeriodRequested);
    connect(TabSheet1, &TSettlementOverview::printRequested, this,
            &TMainForm::printSettlementRequested);

    // Saved surcharges apply to the next entry at once; the editors read them from here.
    dm.Aufschlaege.AfterPost = [this](TDataSet &aufschlaege) {
        takeWeekdaySurcharges(aufschlaege);
    };
    connect(mMoved.get(), &TMovedDatabase::savedElsewhere, this,
            &TMainForm::databaseSavedElsewhere);
    // Page 0 became the current one when it was added, before currentChanged was connected, so the
    // tab stops are set once by hand.
    updateTabStops();
    FormCreate();
}

// Collects the tabs anew at each call from the direct children of the bar. The position in the
// result is taken as the page number by the callers.
QList<TPVOfficeButton *> TMainForm::pageTabs() const {
    QList<TPVOfficeButton *> tabs;
    for (TPVOfficeButton *panel :
         PVOfficeButton86->findChildren<TPVOfficeButton *>(Qt::FindDirectChildrenOnly))
        if (panel->accessibleKind() == TPVAccessibleKind::PageTab)
            tabs << panel;
    // findChildren() knows nothing of places on the screen; sorting by x makes the order the one
    // the user sees, whatever the order of creation.
    std::sort(tabs.begin(), tabs.end(),
              [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    return tabs;
}

// Clicks the tab instead of switching the page itself, so that the tab's own handler runs and the
// page is refreshed and marked as with the mouse. An index beyond the ends is moved to the nearest
// tab.
void TMainForm::showTab(qsizetype index) {
    const QList<TPVOfficeButton *> tabs = pageTabs();
    if (tabs.isEmpty())
        return;
    TPVOfficeButton *tab = tabs[std::clamp<qsizetype>(index, 0, tabs.size() - 1)];
    // Noted before the click, which may change the focus. The focus moves to the new tab only if
    // it stood on a tab before; a user who switches pages from inside a list is not pulled up to
    // the bar.
    const bool onTabs = tabs.contains(focusWidget());
    tab->click();
    if (onTabs)
        tab->setFocus(Qt::TabFocusReason);
}

// Makes the whole bar a single stop for the Tab key: only the tab of the page shown takes the
// focus that way, and keyPressEvent() reaches the others with the arrow keys. It has to run at
// every change of page, or Tab would lead to the tab of a page no longer shown.
void TMainForm::updateTabStops() {
    const QList<TPVOfficeButton *> tabs = pageTabs();
    for (qsizetype i = 0; i < tabs.size(); ++i)
        tabs[i]->setFocusPolicy(i == PageControl1->currentIndex() ? Qt::TabFocus : Qt::NoFocus);
}

void TMainForm::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    // Keys of the number pad carry this extra modifier, and on macOS the arrow keys do as well.
    // Left in, it would make them fail the comparison with NoModifier below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const qsizetype current = PageControl1->currentIndex();
    const qsizetype count = pageTabs().size();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && modifiers & Qt::ControlModifier &&
        !(modifiers & Qt::AltModifier) && count > 0) {
        event->accept();
        // Shift+Tab usually arrives as Key_Backtab, but may also come as Key_Tab with Shift held;
        // both mean one page back. Unlike the arrow keys, this wraps: from page 4 of 5, forward
        // gives (4 + 1) % 5 = 0.
        const bool back = key == Qt::Key_Backtab || modifiers & Qt::ShiftModifier;
        guarded([&] { showTab((current + (back ? count - 1 : 1)) % count); })();
        return;
    }
    if (modifiers == Qt::NoModifier && pageTabs().contains(focusWidget())) {
        // As on a tab bar: no wrapping at the ends.
        std::optional<qsizetype> target;
        if (key == Qt::Key_Left || key == Qt::Key_Up)
            target = current - 1;
        else if (key == Qt::Key_Right || key == Qt::Key_Down)
            target = current + 1;
        else if (key == Qt::Key_Home)
            target = 0;
        else if (key == Qt::Key_End)
            target = count - 1;
        if (target) {
            // Accepted even if nothing follows: Left on the first tab gives the target -1, which
            // is used up here instead of being passed on to the base class.
            event->accept();
            if (*target >= 0 && *target < count && *target != current)
                guarded([&] { showTab(*target); })();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

TMainForm::~TMainForm() {
    // The pages outlive this object while the window is taken apart; a focus change then
    // must not ask a main window that is gone.
    TabSheet2->refreshBlocked = [] {
        return true;
    };
}

void TMainForm::MessageDlgCtr(const QString &text) {
    informationBox(text);
}

// Runs inside the constructor, before the window is visible. It sets the window's place and
// today's date, then looks for the database file and asks for one if need be. Connecting is left
// to startUp(), because a failure there should be reported over a window that exists.
void TMainForm::FormCreate() {
    DatabaseFolder = withSeparator(TSettings::dbPath());

    const TSettings::Window stored = TSettings::window();
    QList<QRect> screens;
    // The available geometry leaves out task bars and docks, so the window is not fitted into
    // space they cover.
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QPoint position =
        visibleWindowPosition({stored.left, stored.top}, stored.width, titleBar,
                              {TSettings::Window().left, TSettings::Window().top}, screens);
    // The window manager's frame is not known before the first showing; a generous guess keeps
    // the title bar's buttons on a screen smaller than the one the size was stored on.
    const int border = 8;
    const QRect geometry =
        fittedWindowGeometry({position, QSize(stored.width, stored.height)},
                             QMargins(border, titleBar + border, border, border), screens);
    move(geometry.topLeft());
    resize(geometry.size());
    (stored.printing == 1 ? TabSheet2->StandardHochformat1 : TabSheet2->mitBemerkungenQuerformat1)
        ->setChecked(true);
    // Comes after move() and resize(), so that a window started maximised returns to the stored
    // place and size when the user restores it.
    setWindowState(stored.max == 1 ? Qt::WindowMaximized : Qt::WindowNoState);

    const QDate today = mDM.clock()().date();
    TabSheet2->setDay(today);
    // QDate counts months from 1 and the box from 0: March is month 3 and index 2. Together with
    // the years set here, these are the values that stay when the stored view cannot be read.
    TabSheet2->ComboBox3->setCurrentIndex(today.month() - 1);
    TabSheet2->Edit1->setText(QString::number(today.year()));
    TabSheet1->Edit2->setText(QString::number(today.year()));
    TabSheet4->YearEdit->setText(QString::number(today.year()));
    TabSheet4->MonthBox->setCurrentIndex(today.month() - 1);

    ProgramFolder = withSeparator(QCoreApplication::applicationDirPath());

    // Without a machine-wide folder, a program started from the desktop's menu (working folder
    // the home folder) finds the database that a user who may not set one keeps in their own
    // data folder.
    if (DatabaseFolder.isEmpty() && !QFileInfo::exists(Schema::databaseFile(DatabaseFolder))) {
        const QString own = withSeparator(TSettings::userDataFolder());
        if (QFileInfo::exists(Schema::databaseFile(own)))
            DatabaseFolder = own;
    }
    if (!QFileInfo::exists(Schema::databaseFile(DatabaseFolder))) {
        // A folder set for the whole machine is the one to correct; a database made elsewhere
        // would not be found at the next start.
        if (DatabaseFolder.isEmpty())
            askForDatabaseAtStart();
        else
            chooseFolderAtStart();
    }
    // Set even if the user chose no database. FormShow() then finds no file and closes the window,
    // which cannot be done from within the constructor.
    FirstShowPending = true;
}

// For a folder that is set but holds no database. On cancel DatabaseFolder keeps its old value, so
// FormShow() again finds no file there and ends the program.
void TMainForm::chooseFolderAtStart() {
    qCWarning(lcUi) << "no database in" << DatabaseFolder << "- asking for one";
    showInformation(u"Datenbankpfad stimmt nicht!\nBitte Datenbank auswählen."_s);
    const QString file = chooseUsableDatabase(nullptr, openFolderAtStart());
    if (file.isEmpty()) {
        showEndWithoutDatabase();
        return;
    }
    DatabaseFolder = withSeparator(QFileInfo(file).absolutePath());
    // A setting that cannot be stored affects only the next start; this run goes on with the
    // folder just chosen.
    if (!TSettings::setDbPath(DatabaseFolder))
        showErrorBox(noRightsText());
}

void TMainForm::askForDatabaseAtStart() {
    qCWarning(lcUi) << "no database in the working folder or the user's data folder";
    const QString own = TSettings::userDataFolder();
    TFirstStartDialog dialog(own, openFolderAtStart(), mDM.clock()().date().year(),
                             mDesktop.OpenDialog1, mDesktop.chooseFolder);
    // DatabaseFolder is still empty here and stays so on cancel, which leads FormShow() to close
    // the window.
    if (dialog.exec() != QDialog::Accepted) {
        showEndWithoutDatabase();
        return;
    }
    DatabaseFolder = withSeparator(dialog.databaseFolder());
    // The user's data folder is looked in at every start; any other is kept as the setting.
    if (QDir(dialog.databaseFolder()) != QDir(own) && !TSettings::setDbPath(DatabaseFolder))
        showErrorBox(noRightsText());
}

// Asks until the file passes the check or the user cancels; an empty result therefore means
// cancelled. Only an EDatabaseError leads to another round, any other exception leaves for the
// caller. At the start parent is null, as there is no visible window yet to stand over.
QString TMainForm::chooseUsableDatabase(QWidget *parent, const QString &startFolder) {
    for (;;) {
        const QString file = mDesktop.OpenDialog1(parent, startFolder);
        if (file.isEmpty())
            return file;
        try {
            TDM::checkDatabaseFile(file);
            return file;
        } catch (const EDatabaseError &error) {
            // Said now and asked again: stored as the setting, the file would end every start.
            showErrorBox(error.message() + u"\nBitte wählen Sie eine andere Datei."_s);
        }
    }
}

void TMainForm::databaseSavedElsewhere(const QString &folder) {
    // Adopted for the rest of this run, whether or not the setting below can be stored.
    DatabaseFolder = withSeparator(folder);
    // The next start finds the user's data folder by itself; any other must be the setting.
    if (QDir(folder) == QDir(TSettings::userDataFolder()) && TSettings::dbPath().isEmpty())
        return;
    // Also reached if the file now lies in the user's data folder but a setting exists:
    // FormCreate() reads the setting first, so the old folder would win at the next start unless
    // it is replaced.
    if (!TSettings::setDbPath(DatabaseFolder))
        showErrorBox(noRightsText() + u"\n\nDie Datenbank liegt jetzt in '%1'. Wählen Sie "
                                      u"beim nächsten Start diese Datei."_s.arg(
                                          QDir::toNativeSeparators(Schema::databaseFile(folder))));
}

void TMainForm::showEndWithoutDatabase() {
    showErrorBox(u"Es wurde keine Datenbank angelegt oder ausgewählt. Ohne Datenbank kann "
                 u"Stundix Light nicht arbeiten; das Programm wird beendet."_s);
}

// Serves two separate watches: the Hide of an editor that blockedCloseRequested() brought forward,
// and the first Paint of a grid after startUp(). No event is held back here.
bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    // A window brought forward and closed since: the next close request brings it forward again.
    if (watched == mBroughtForward && event->type() == QEvent::Hide) {
        mBroughtForward->removeEventFilter(this);
        mBroughtForward = nullptr;
        return false;
    }
    // The grid of the page shown paints its rows; once they are on the screen, the values of
    // the total of all entries are read.
    if (TotalPending && event->type() == QEvent::Paint) {
        // The flag and both filters go before the reading is queued, so later paints do not ask
        // for it again. Both grids are watched because either page may be the first to paint.
        TotalPending = false;
        TabSheet2->PVDBGrid1->viewport()->removeEventFilter(this);
        TabSheet1->PVDBGrid2->viewport()->removeEventFilter(this);
        // A filter sees the event before its target does, so nothing is painted yet at this point.
        // The zero timer moves the reading behind the paint, into the event loop. Exceptions are
        // caught inside, since Qt does not support them leaving a slot.
        QTimer::singleShot(0, this, [this] {
            try {
                mDM.releaseTotal();
            } catch (...) {
                showErrorBox(std::current_exception());
            }
        });
    }
    return QWidget::eventFilter(watched, event);
}

// Spontaneous events come from the window system, for example when a minimised window is restored.
// Only showings that the program itself asked for lead on to FormShow().
void TMainForm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow() {
    if (!FirstShowPending)
        return;
    // Cleared before startUp(), as the refreshes begun there ask refreshBlocked and would still be
    // held back. It also keeps later showings, such as the show() after the info window closes,
    // from starting up a second time.
    FirstShowPending = false;
    if (!QFileInfo::exists(Schema::databaseFile(DatabaseFolder))) {
        // Closed once the showing is done; only the per-user settings are stored then.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // After a failure the window stays open with mStarted false, so closing it leaves the layout
    // in the database untouched.
    try {
        startUp();
    } catch (...) {
        showErrorBox(std::current_exception());
    }
}

// The order of the steps matters. Master data come before the view, because the stored category is
// a position in a box that has to be filled first; columns, order and choosers come before the
// refresh that reads the list by them. An exception from any step not caught here goes to
// FormShow() and skips the rest.
void TMainForm::startUp() {
    mDM.connectTo(DatabaseFolder);
    const bool readOnly = mDM.ADOConnection1.readOnly();
    if (readOnly) {
        // Said once now; every change is refused before it begins, so none can half-fail.
        mDM.ADOConnection1.BeforeWrite = [] {
            throw EDatabaseError(TConnection::readOnlyText());
        };
        // Queued so that the box does not interrupt the start halfway through. The file name is
        // captured by value, since the lambda runs after this method has returned.
        QTimer::singleShot(0, this, [file = mDM.ADOConnection1.fileName()] {
            MessageDlgCtr(readOnlyStartText(file));
        });
    } else {
        // Told with the failure of the change that asked for the copy, if that fails too, or
        // after it, never in its way.
        TBackup::install(mDM.ADOConnection1, &showErrorBoxLater, mDM.clock());
        try {
            AccountSchema::addMissingTables(mDM.ADOConnection1);
        } catch (...) {
            // Everything but the working-time account works without the new tables.
            QTimer::singleShot(0, this,
                               [error = std::current_exception()] { showErrorBox(error); });
        }
    }

    readMasterData();

    // Nothing shows the rows of the opening on every entry before the first refresh replaces
    // them, so with the controls held back they are never read.
    const TDataSet::SuspendedControls untilRefreshed(mDM.Daten);
    // Holds the total back until the rows are visible: eventFilter() calls releaseTotal() after
    // the first paint, so reading the total of all entries does not delay the first list. It has
    // to come before Daten is opened.
    mDM.holdTotal();
    TotalPending = true;
    TabSheet2->PVDBGrid1->viewport()->installEventFilter(this);
    TabSheet1->PVDBGrid2->viewport()->installEventFilter(this);
    mDM.Daten.Open();
    restoreColumns();
    restoreViewState();
    TabSheet2->applyModeRule();
    TabSheet1->applyModeRule();
    restoreAccountView();
    TabSheet2->setDay(mDM.clock()().date());
    TabSheet2->PVOfficeButton13Click();
    PVOfficeButton1Click();
    PVOfficeButton87Click();
    // The file has passed every check. Switched now, before the total's values are read, the
    // first change of the day need not read them again.
    if (!readOnly)
        mDM.ADOConnection1.useWriteAheadLog();
    // Set only at the very end: FormCloseQuery() takes it as the sign that grids and choosers hold
    // restored values and not the defaults of their construction.
    mStarted = true;
    emit started();
}

// The fields count from 0 and the array from 1: "WT0" goes to WochentagsAufschlag[1] and "WT6" to
// WochentagsAufschlag[7]. It reads the row the table stands on, so the caller must have placed it
// on one.
void TMainForm::takeWeekdaySurcharges(TDataSet &aufschlaege) {
    for (int i = 0; i <= 6; ++i)
        WochentagsAufschlag[i + 1] = aufschlaege.FieldByName(u"WT%1"_s.arg(i))->AsString();
}

// Fills the weekday surcharges and the category boxes of both overviews. It can run again on a
// live window, as databaseReplaced() does, so the boxes are reset before the rows are added.
void TMainForm::readMasterData() {
    TDataSet &aufschlaege = mDM.Aufschlaege;
    aufschlaege.Open();
    aufschlaege.First();
    takeWeekdaySurcharges(aufschlaege);
    aufschlaege.Close();

    resetCategories(*TabSheet2->ComboBox4, TabSheet2->ComboBox5);
    resetCategories(*TabSheet1->ComboBox6, TabSheet1->ComboBox7);
    TDataSet &kategorien = mDM.Kategorien;
    // Closed before it is opened, because the set may still be open with the categories of an
    // earlier reading.
    kategorien.Close();
    kategorien.Open();
    for (kategorien.First(); !kategorien.Eof(); kategorien.Next()) {
        const QString name = kategorien.FieldByName(u"Bezeichnung"_s)->AsString();
        const QString id = kategorien.FieldByName(u"ID"_s)->AsString();
        appendCategory(*TabSheet2->ComboBox4, TabSheet2->ComboBox5, name, id);
        appendCategory(*TabSheet1->ComboBox6, TabSheet1->ComboBox7, name, id);
    }
}

// Drops what was read from the former contents and reads it again. The account's results go first;
// the two sets are closed so that the clicks below open them anew. The account page is refreshed
// only while visible, since a click on its tab refreshes it in any case.
void TMainForm::databaseReplaced() {
    mDM.Account.invalidate();
    readMasterData();
    mDM.Daten.Close();
    mDM.Abrechnung.Close();
    TabSheet2->PVOfficeButton13Click();
    TabSheet1->PVOfficeButton11Click();
    if (TabSheet3->isVisible())
        TabSheet3->refresh();
}

void TMainForm::restoreColumns() {
    // An index outside the table keeps the column the position has by default.
    const auto fieldIndex = [](TDataSet &table, int k, int count) {
        // The stored number points into the list of field names: 4 in "Feld1" puts "KatBez" into
        // the first column. With count 6, a 9 stored in "Feld3" is out of range and gives 3 - 1 =
        // 2, the field "Bis".
        const int n = table.FieldByName(u"Feld%1"_s.arg(k))->AsInteger();
        return n >= 0 && n < count ? n : k - 1;
    };
    TDataSet &datentabelle = mDM.Datentabelle;
    datentabelle.Open();
    datentabelle.First();
    TPVDBGrid &grid1 = *TabSheet2->PVDBGrid1;
    for (int k = 1; k <= 6; ++k) {
        const int n = fieldIndex(datentabelle, k, 6);
        // The table numbers its columns from 1 and the grid from 0. Field and title are taken with
        // the same n, so they cannot drift apart.
        grid1.setColumnField(k - 1, DatenFeldnamen[n]);
        grid1.setColumnTitle(k - 1, DatenTitel[n]);
        grid1.setColumnWidth(k - 1, datentabelle.FieldByName(u"Width%1"_s.arg(k))->AsInteger());
    }
    datentabelle.Close();
    // The user's order of the list, on whatever column its field now stands; a name this
    // program does not sort by keeps the date order.
    const TSettings::Sort sort = TSettings::periodSort();
    const std::optional<ViewStatements::Column> column = ViewStatements::columnOfField(sort.field);
    TabSheet2->setOrder(column ? ViewStatements::Order{*column, sort.descending}
                               : ViewStatements::Order{});

    TDataSet &abrechTabelle = mDM.AbrechTabelle;
    abrechTabelle.Open();
    abrechTabelle.First();
    TPVDBGrid &grid2 = *TabSheet1->PVDBGrid2;
    for (int k = 1; k <= 2; ++k) {
        const QString field = AbrechnFeldnamen[fieldIndex(abrechTabelle, k, 2)];
        grid2.setColumnField(k - 1, field);
        grid2.setColumnTitle(k - 1, settlementColumnTitle(field));
        grid2.setColumnWidth(k - 1, abrechTabelle.FieldByName(u"Width%1"_s.arg(k))->AsInteger());
    }
    abrechTabelle.Close();
}

// Sets the choosers of the two overviews from the single stored row. It needs the category boxes
// filled by readMasterData() and the years set by FormCreate(), which serve as its fallback.
void TMainForm::restoreViewState() {
    TDataSet &ansicht = mDM.Ansicht;
    ansicht.Open();
    ansicht.First();
    // What cannot be read is reported once and keeps its default (the first entry of a chooser,
    // the current year the creation put into the year fields), so that closing stores sound
    // values and the next start is clean.
    const bool stored = ansicht.RecordCount() > 0;
    // Holds the first problem only, so that several unreadable values lead to one message at the
    // end and not to a row of boxes.
    QString problem = stored ? QString() : missingViewStateText();
    const auto position = [&ansicht, stored](const QString &name) {
        return stored ? ansicht.FieldByName(name)->AsInteger() : 0;
    };
    const auto restoreYear = [&](const QString &name, QLineEdit &field, TUpDown &spinner) {
        if (stored) {
            const QString text = ansicht.FieldByName(name)->AsString();
            try {
                // Called for its exception: a text that is no whole number throws before
                // setText(), and the field keeps the current year.
                wholeNumber(text);
                field.setText(text);
            } catch (const EConvertError &error) {
                if (problem.isEmpty())
                    problem = error.message();
            }
        }
        // Read back from the field and not from the stored text, so the spinner agrees with what
        // is shown in each case, also after a failed reading.
        spinner.setPosition(wholeNumber(field.text()));
    };
    TPeriodOverview &period = *TabSheet2;
    TSettlementOverview &settlement = *TabSheet1;
    period.ComboBox2->setCurrentIndex(position(u"DeckAnzeige"_s));
    period.ComboBox3->setCurrentIndex(position(u"DeckMonat"_s));
    restoreYear(u"DeckJahr"_s, *period.Edit1, *period.UpDown2);
    // The category is kept as its position in the box, not as its ID, so it is meaningful only
    // against the list in the order readMasterData() fills it.
    period.ComboBox4->setCurrentIndex(position(u"DeckKat"_s));
    settlement.ComboBox1->setCurrentIndex(position(u"AbrechAnzeige"_s));
    restoreYear(u"AbrechJahr"_s, *settlement.Edit2, *settlement.UpDown1);
    settlement.ComboBox6->setCurrentIndex(position(u"AbrechKat"_s));
    ansicht.Close();
    if (!problem.isEmpty())
        showErrorBox(problem);
}

QString TMainForm::readOnlyStartText(const QString &file) {
    return u"Die Datenbank '%1' kann nur gelesen werden: Die Datei oder ihr Ordner ist "
           u"schreibgeschützt.\nSie können die Einträge ansehen, drucken und exportieren; "
           u"Änderungen, neue Einträge und die Zeiterfassung werden nicht gespeichert, und die "
           u"Ansicht wird beim Beenden nicht gemerkt."_s.arg(QDir::toNativeSeparators(file));
}

void TMainForm::restoreAccountView() {
    // Kept per user like the list's order; what cannot be used keeps the default.
    const TSettings::AccountView view = TSettings::accountView();
    TAccountOverview &account = *TabSheet3;
    // Checked against the box as it is now, so a negative number or one past its last entry leaves
    // the chooser alone.
    if (view.mode >= 0 && view.mode < account.ModeBox->count())
        account.ModeBox->setCurrentIndex(view.mode);
    bool isYear = false;
    const int year = view.year.toInt(&isYear);
    // "abc" fails the conversion, 1899 and 3000 fail the range; in these cases text and spinner
    // both keep their values. They are set together because neither is derived from the other
    // here.
    if (isYear && year >= 1900 && year <= 2999) {
        account.YearEdit->setText(view.year);
        account.YearUpDown->setPosition(year);
    }
    account.applyModeRule();
}

QString TMainForm::missingViewStateText() {
    return u"Die gespeicherte Ansicht fehlt in der Datenbank; es gilt die Grundeinstellung."_s;
}

// windowTitles must not be empty, as the last title is read without a check. One title gives "im
// Fenster „A“", three give "in den Fenstern „A“, „B“ und „C“".
QString TMainForm::discardQuestion(const QStringList &windowTitles) {
    QStringList quoted;
    for (const QString &title : windowTitles)
        quoted << u"„%1“"_s.arg(title);
    // Both texts go into one arg() call, which replaces in a single pass. With two calls in a row,
    // a window title containing "%2" would be taken for a place to fill.
    const QString windows =
        quoted.size() == 1
            ? u"im Fenster "_s + quoted.constFirst()
            : u"in den Fenstern %1 und %2"_s.arg(quoted.mid(0, quoted.size() - 1).join(u", "_s),
                                                 quoted.constLast());
    return u"Was %1 eingegeben ist, ist nicht gespeichert. Verwerfen und das Programm beenden?"_s
        .arg(windows);
}

// Handles a request to close while a modal window blocks this one, in two steps. The first request
// only brings the blocking window forward and, if it is an editor, remembers it; the next one for
// the same editor asks whether to discard the input. Modal windows that are no editors are only
// ever brought forward.
void TMainForm::blockedCloseRequested() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    auto *editor = qobject_cast<TEditorWindow *>(modal);
    if (!editor || editor != mBroughtForward) {
        if (editor) {
            mBroughtForward = editor;
            // eventFilter() clears mBroughtForward once the editor hides. Without that, the
            // pointer would go stale, and a later editor could be met with the question at the
            // first request.
            editor->installEventFilter(this);
        }
        modal->raise();
        modal->activateWindow();
        return;
    }
    // The window and those it was opened over ("Neue Kategorie" over "Neuer Eintrag").
    QStringList titles;
    // Walks from the innermost editor outwards; the cast gives null at the first opener that is no
    // editor, or at none, and ends the loop.
    for (QWidget *window = editor; auto *open = qobject_cast<TEditorWindow *>(window);
         window = open->opener())
        titles << open->windowTitle();
    if (!confirmationBox(discardQuestion(titles), DefaultAnswer::No))
        return;
    // Each closes as its own cancel; one that refuses stays open, and so does the program.
    while (auto *open = qobject_cast<TEditorWindow *>(QApplication::activeModalWidget()))
        if (!open->close())
            return;
    // Behind the editors another kind of modal window may still be open; then the program stays,
    // as its close was never asked for.
    if (!QApplication::activeModalWidget())
        close();
}

void TMainForm::closeEvent(QCloseEvent *event) {
    // Asked before anything is stored: the open database may be all that is left of the file.
    bool withoutSaving = false;
    // May ask the user. False keeps the program open with nothing stored; withoutSaving comes back
    // set if the closing should go on but leave the database alone.
    if (!mMoved->closing(withoutSaving)) {
        event->ignore();
        return;
    }
    FormCloseQuery(withoutSaving);
    QWidget::closeEvent(event);
    // Needed because the help window is a top-level window of its own: while it stands open,
    // closing this one would not end the application.
    QCoreApplication::quit();
}

void TMainForm::endProgram() {
    // Nobody can be asked now: a file moved away gets nothing more.
    FormCloseQuery(mDM.ADOConnection1.fileMoved());
    // Hidden and not closed, since close() would pass through closeEvent() and its question, and
    // the storing would run a second time.
    hide();
    QCoreApplication::quit();
}

// Stores in three stages, each with its own condition: the window in every case, order and account
// view only after a complete start, and the layout in the database only if that file may be
// written.
void TMainForm::FormCloseQuery(bool withoutSaving) {
    if (isMaximized()) {
        // The present position and size are those of the maximised window, so they are not stored
        // as the normal ones.
        TSettings::storeMaximised();
    } else {
        // pos() includes the window frame while width() and height() do not, which is just what
        // move() and resize() in FormCreate() expect. The last value is 1 for StandardHochformat1
        // and 2 otherwise; FormCreate() reads it the same way.
        TSettings::storeNormal(pos().x(), pos().y(), width(), height(),
                               TabSheet2->StandardHochformat1->isChecked() ? 1 : 2);
    }
    // A start that failed leaves the file as it found it: storing would overwrite the user's
    // layout with the design defaults (and copy the file first).
    if (!mStarted || !mDM.ADOConnection1.Connected())
        return;
    // These two live in the user's settings and not in the database, so they are stored before the
    // check for a file that cannot be written.
    const ViewStatements::Order order = TabSheet2->order();
    TSettings::storePeriodSort({ViewStatements::fieldOfColumn(order.column), order.descending});
    TSettings::storeAccountView({TabSheet3->ModeBox->currentIndex(), TabSheet3->YearEdit->text()});
    // Nothing can be stored into a file that can only be read; the start said so.
    if (withoutSaving || mDM.ADOConnection1.readOnly())
        return;
    // Each store on its own: a table that cannot be written does not keep the others back,
    // and the program still ends.
    for (void (TMainForm::*store)() : {&TMainForm::storeColumns, &TMainForm::storeViewState}) {
        try {
            (this->*store)();
        } catch (...) {
            showErrorBox(std::current_exception());
        }
    }
}

void TMainForm::storeColumns() {
    // One routine for both grids. fields must be the same list restoreColumns() uses for that
    // grid, because only positions in it are stored.
    const auto store = [](TDataSet &table, const TPVDBGrid &grid, const QStringList &fields) {
        table.Open();
        table.First();
        table.Edit();
        for (int k = 1; k <= grid.columnCount(); ++k) {
            // After the user has moved "Gesamt" to the front, "Feld1" holds 5. A field missing
            // from the list gives -1, which restoreColumns() rejects in favour of the default
            // column.
            table.FieldByName(u"Feld%1"_s.arg(k))
                ->setAsString(QString::number(fields.indexOf(grid.columnField(k - 1))));
            table.FieldByName(u"Width%1"_s.arg(k))->setAsInteger(grid.columnWidth(k - 1));
        }
        table.Post();
        table.Close();
    };
    store(mDM.Datentabelle, *TabSheet2->PVDBGrid1, DatenFeldnamen);
    store(mDM.AbrechTabelle, *TabSheet1->PVDBGrid2, AbrechnFeldnamen);
}

// Writes the same seven fields that restoreViewState() reads; a chooser added to one method
// belongs in the other as well. Boxes are stored by position, years as the text of their fields.
void TMainForm::storeViewState() {
    TDataSet &ansicht = mDM.Ansicht;
    ansicht.Open();
    ansicht.First();
    ansicht.Edit();
    const auto set = [&ansicht](const QString &name, const QVariant &value) {
        ansicht.FieldByName(name)->setValue(value);
    };
    set(u"DeckAnzeige"_s, TabSheet2->ComboBox2->currentIndex());
    set(u"DeckMonat"_s, TabSheet2->ComboBox3->currentIndex());
    set(u"DeckJahr"_s, TabSheet2->Edit1->text());
    set(u"DeckKat"_s, TabSheet2->ComboBox4->currentIndex());
    set(u"AbrechAnzeige"_s, TabSheet1->ComboBox1->currentIndex());
    set(u"AbrechJahr"_s, TabSheet1->Edit2->text());
    set(u"AbrechKat"_s, TabSheet1->ComboBox6->currentIndex());
    ansicht.Post();
    ansicht.Close();
}

void TMainForm::PVOfficeButton1Click() {
    Panel1->showGroup(TNavigationMenu::Daten);
}

void TMainForm::PVOfficeButton32Click() {
    Panel1->showGroup(TNavigationMenu::Optionen);
}

void TMainForm::PVOfficeButton4Click() {
    Panel1->showGroup(TNavigationMenu::Hilfe);
}

// Uses close(), so leaving by the menu gets the same questions and the same storing as the
// window's own close button.
void TMainForm::PVOfficeButton34Click() {
    close();
}

// The five tab handlers follow one pattern: switch the page, mark its tab, unmark the other four,
// read the page's data anew. The page number is the one given by the order of addWidget(), and the
// switch moves the tab stop through currentChanged. A sixth tab would need a line in each of them.
void TMainForm::PVOfficeButton87Click() {
    PageControl1->setCurrentIndex(0);
    PVOfficeButton87->setActive(true);
    PVOfficeButton88->setActive(false);
    PVOfficeButton89->setActive(false);
    PVOfficeButton90->setActive(false);
    PVOfficeButton91->setActive(false);
    TabSheet2->PVOfficeButton13Click();
}

void TMainForm::PVOfficeButton88Click() {
    // Page 1 is TabSheet1 and page 0 is TabSheet2; the names run against the numbers here.
    PageControl1->setCurrentIndex(1);
    PVOfficeButton88->setActive(true);
    PVOfficeButton87->setActive(false);
    PVOfficeButton89->setActive(false);
    PVOfficeButton90->setActive(false);
    PVOfficeButton91->setActive(false);
    TabSheet1->PVOfficeButton11Click();
}

void TMainForm::PVOfficeButton89Click() {
    PageControl1->setCurrentIndex(2);
    PVOfficeButton89->setActive(true);
    PVOfficeButton87->setActive(false);
    PVOfficeButton88->setActive(false);
    PVOfficeButton90->setActive(false);
    PVOfficeButton91->setActive(false);
    // Reads the account at each click on the tab, which is why databaseReplaced() can leave a
    // hidden account page as it is.
    TabSheet3->refresh();
}

void TMainForm::PVOfficeButton90Click() {
    PageControl1->setCurrentIndex(3);
    PVOfficeButton90->setActive(true);
    PVOfficeButton87->setActive(false);
    PVOfficeButton88->setActive(false);
    PVOfficeButton89->setActive(false);
    PVOfficeButton91->setActive(false);
    TabSheet4->refresh();
}

void TMainForm::PVOfficeButton91Click() {
    PageControl1->setCurrentIndex(4);
    PVOfficeButton91->setActive(true);
    PVOfficeButton87->setActive(false);
    PVOfficeButton88->setActive(false);
    PVOfficeButton89->setActive(false);
    PVOfficeButton90->setActive(false);
    TabSheet5->refresh();
}

void TMainForm::Label24Click() {
    // Where the machine-wide setting is kept and who may write it, on the system it runs on.
    MessageDlgCtr(TSettings::machineSettingsNote());
    // Goes through the same check as at the start, so a file that cannot be used is refused now
    // and not at the next start.
    const QString file = chooseUsableDatabase(this, DatabaseFolder);
    if (file.isEmpty())
        return;
    // Only the folder name changes; mDM stays connected to the file it has open, hence the note
    // about the restart.
    DatabaseFolder = withSeparator(QFileInfo(file).absolutePath());
    if (!TSettings::setDbPath(DatabaseFolder))
        showErrorBox(noRightsText());
    MessageDlgCtr(
        u"Das Programm muss neu gestartet werden, damit die Änderungen wirksam werden!"_s);
}

void TMainForm::Label27Click() {
    // The period page has no case of its own below; its help is also what any page without one
    // would get.
    const QWidget *page = PageControl1->currentWidget();
    showHelp(page == TabSheet1   ? u"abrechnung.htm"_s
             : page == TabSheet3 ? u"arbeitszeitkonto.htm"_s
             : page == TabSheet4 ? u"zuschlaege.htm"_s
             : page == TabSheet5 ? u"arbeitszeitgesetz.htm"_s
                                 : u"zeitraum.htm"_s);
}

// A shortcut works only in the window it belongs to, so the one of the main window does not reach
// this one. It is owned by window and goes with it; page is captured by value, since the key may
// be pressed long after this call.
void TMainForm::helpOnF1(QWidget &window, const QString &page) {
    connect(new QShortcut(QKeySequence::HelpContents, &window), &QShortcut::activated, this,
            [this, page] { showHelp(page); });
}

// On Windows the help file is opened as a whole and page is not used. Elsewhere the program's own
// help window is made at the first call and kept for the following ones.
void TMainForm::showHelp(const QString &page) {
#ifdef Q_OS_WIN
    Q_UNUSED(page);
    const QString file = ProgramFolder + u"sdx.chm"_s;
    if (!mDesktop.openUrl(QUrl::fromLocalFile(file)))
        showErrorBox(u"Die Hilfe konnte nicht geöffnet werden: Die Datei „%1“ fehlt, oder kein "
                     "Programm kann sie anzeigen."_s.arg(QDir::toNativeSeparators(file)));
#else
    if (!mHelpWindow) {
        auto window = std::make_unique<THelpWindow>();
        QString error;
        if (!window->load(THelpWindow::helpFolder(QCoreApplication::applicationDirPath()),
                          &error)) {
            showErrorBox(error);
            return;
        }
        // Kept only once load() has succeeded; after a failure the next call begins again with a
        // fresh window.
        mHelpWindow = std::move(window);
    }
    // While a dialog blocks every other window, the help blocks it in turn, or it would take
    // no input; otherwise it stands beside the program.
    QWidget *modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality =
        modal && modal != mHelpWindow.get() ? Qt::ApplicationModal : Qt::NonModal;
    if (mHelpWindow->windowModality() != modality) {
        // Qt applies a new modality only when a window is shown again, so it is hidden first;
        // showPage() below brings it back.
        mHelpWindow->hide();
        mHelpWindow->setWindowModality(modality);
        // Above the dialog, which stays on top of the other windows.
        mHelpWindow->setWindowFlag(Qt::WindowStaysOnTopHint, modality == Qt::ApplicationModal);
    }
    mHelpWindow->showPage(page);
#endif
}

void TMainForm::Label29Click() {
    const QString address = TSettings::homePage();
    if (!mDesktop.openUrl(QUrl(address)))
        showUnopenedAddress(address, false);
}

void TMainForm::Label28Click() {
    emit infoRequested();
}
