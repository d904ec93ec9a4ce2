/*
 * Builds the controls the overview pages share and the wiring that makes them refresh. The make
 * functions place each control at fixed pixels on a bar, which becomes its parent and so deletes
 * it. refreshOnPeriodChoice joins mode, month, year and button to one refresh, and whenLeft adds
 * the leaving of the year field through an event filter. The remaining helpers keep category names
 * and IDs at equal positions, turn text into numbers, set the total title and gather bursts of
 * written entries into one refresh.
 */
#include "views/ViewControls.h"

#include "rules/EConvertError.h"
#include "rules/Holidays.h"
#include "store/TEntryWriter.h"
#include "views/ChooserAccessible.h"
#include "views/TPeriodOverview.h"
#include "views/TUpDown.h"
#include "widgets/DateTimeKeys.h"
#include "widgets/ErrorBox.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int controlTop = 10;
constexpr int controlHeight = 21;

// Controls on a bar keep the plain window font, not the bar's bold caption font.
void plain(QWidget *control) {
    QFont font = QApplication::font();
    font.setBold(false); // marks the weight as set, so the bar's bold is not inherited
    control->setFont(font);
    control->setPalette(QApplication::palette());
}

} // namespace

TPVOfficeButton *makeBar(PVOfficeScheme scheme, int height, QWidget *parent,
                         const QString &caption) {
    auto *bar = new TPVOfficeButton(parent);
    applyPVOfficeScheme(*bar, scheme);
    bar->setFixedHeight(height);
    bar->setCaption(caption);
    return bar;
}

QLabel *makeLabel(const QString &text, QWidget *bar, int x) {
    auto *label = new QLabel(text, bar);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // The size is taken after the bold font is set, since the next line needs the final height.
    label->adjustSize();
    // Centres the label on the row of controls: a label 15 pixels high lands at 10 + (21 - 15) / 2
    // = 13.
    label->move(x, controlTop + (controlHeight - label->height()) / 2);
    return label;
}

void labelField(QLabel *label, QWidget *field) {
    label->setBuddy(field);
    QString name = label->text().trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    field->setAccessibleName(name);
}

QComboBox *makeChooser(const QStringList &items, QWidget *bar, int x, int width) {
    // Runs for each chooser made, so it has to bear repeated calls.
    installChooserAccessibleFactory();
    auto *chooser = new QComboBox(bar);
    chooser->addItems(items);
    chooser->setGeometry(x, controlTop, width, controlHeight);
    plain(chooser);
    return chooser;
}

QDateEdit *makeDatePicker(QDate date, QWidget *bar, int x, int width) {
    auto *picker = new QDateEdit(date, bar);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"dd.MM.yyyy"_s);
    picker->setGeometry(x, controlTop, width, controlHeight);
    plain(picker);
    installDateTimeKeys(picker);
    return picker;
}

QLineEdit *makeTextField(QWidget *bar, int x, int width) {
    auto *edit = new QLineEdit(bar);
    edit->setGeometry(x, controlTop, width, controlHeight);
    plain(edit);
    return edit;
}

QCheckBox *makeCheckBox(const QString &text, QWidget *bar, int x, int width) {
    auto *box = new QCheckBox(text, bar);
    box->setGeometry(x, controlTop, width, controlHeight);
    plain(box);
    return box;
}

QLineEdit *makeYearField(QWidget *bar, int x) {
    return makeTextField(bar, x, 42);
}

PageFrame makePageFrame(QWidget *page, int filterBarHeight) {
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TPVOfficeButton *filterBar = makeBar(PVOfficeScheme::FilterBar, filterBarHeight, page);
    layout->addWidget(filterBar);
    return {layout, filterBar};
}

YearControls makeYearControls(QWidget *bar, int x, const QString &name) {
    QLineEdit *field = makeYearField(bar, x);
    auto *spinner = new TUpDown(field, bar);
    // QRect::right() is the last pixel inside the field, hence the + 1: a field at 260 with width
    // 42 ends at 301 and the spinner starts at 302.
    spinner->setGeometry(field->geometry().right() + 1, controlTop, 16, controlHeight);
    field->setAccessibleName(name);
    spinner->setAccessibleName(name);
    installDigitsOnlyFilter(field);
    return {field, spinner};
}

YearControls makeYearControls(QWidget *bar, int x, QLabel *label) {
    // Both names start empty. labelField then derives the field's name from the label, and only
    // after that can the spinner copy it.
    const YearControls year = makeYearControls(bar, x, QString());
    labelField(label, year.field);
    year.spinner->setAccessibleName(year.field->accessibleName());
    return year;
}

MonthYearControls makeMonthYearControls(QWidget *bar, QDate today) {
    QLabel *modeLabel = makeLabel(u"Zeitraum:"_s, bar, 8);
    QComboBox *mode = makeChooser({u"Monatlich"_s, u"Jährlich"_s}, bar, 76, 82);
    labelField(modeLabel, mode);
    QComboBox *month = makeChooser(TPeriodOverview::monthNames, bar, 164, 90);
    month->setMaxVisibleItems(12);
    month->setAccessibleName(u"Monat"_s);
    // Months count from 1 and positions from 0, so March (3) selects position 2.
    month->setCurrentIndex(today.month() - 1);
    const YearControls year = makeYearControls(bar, 260, u"Jahr"_s);
    // The range must come before the position, which is clamped to the range in force when it is
    // set.
    year.spinner->setRange(1900, 2999);
    year.spinner->setPosition(today.year());
    return {mode, month, year};
}

QObject *refreshOnPeriodChoice(QWidget *page, QComboBox *mode, QComboBox *month,
                               const YearControls &year, TPVOfficeButton *refreshButton,
                               std::function<void()> modeRule, std::function<void()> refresh) {
    const auto refreshed = guarded(refresh);
    // Rule and refresh share one guard: if the rule throws, the refresh is skipped. The rule runs
    // first so that the refresh meets the controls in their new state.
    QObject::connect(mode, &QComboBox::activated, page, guarded([modeRule, refresh] {
                         modeRule();
                         refresh();
                     }));
    // A page without a month chooser passes null.
    if (month)
        QObject::connect(month, &QComboBox::activated, page, refreshed);
    QObject::connect(refreshButton, &TPVOfficeButton::clicked, page, refreshed);
    QObject::connect(year.spinner, &TUpDown::clicked, page, refreshed);
    QObject::connect(year.field, &QLineEdit::returnPressed, page, refreshed);
    // The refresh runs at each leaving, even with an unchanged year; a page that wants to avoid
    // this has to compare the year itself.
    return whenLeft(year.field, refreshed);
}

void requestWithTypedYear(TPVOfficeButton *button, QWidget *page,
                          std::function<void()> applyTypedYear, std::function<void()> request) {
    // Both calls sit in one guard, so a year that throws keeps the request from being made with
    // the old rows.
    QObject::connect(button, &TPVOfficeButton::clicked, page, guarded([applyTypedYear, request] {
                         applyTypedYear();
                         request();
                     }));
}

TPVOfficeButton *makeToolButton(const QPixmap &icon, const QString &hint, QWidget *bar, int x,
                                int width) {
    auto *button = new TPVOfficeButton(bar);
    applyPVOfficeScheme(*button, PVOfficeScheme::ToolButton);
    // Starts one pixel above the fields and is one pixel taller, so both end at the same height: 9
    // + 22 = 10 + 21 = 31.
    button->setGeometry(x, controlTop - 1, width, 22);
    button->setToolTip(hint);
    button->setKeyboardActivatable(true);
    auto *picture = new QLabel(button);
    picture->setPixmap(icon);
    picture->setAlignment(Qt::AlignCenter);
    picture->setGeometry(0, 0, width, 22);
    picture->setToolTip(hint);
    // Clicks on the picture reach the button beneath it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

TPVDBGrid *makeGrid(TDataSetModel &dataSource, QWidget *parent) {
    auto *grid = new TPVDBGrid(parent);
    applyPVDBGridScheme(*grid);
    grid->setDataSource(&dataSource);
    // The wheel scrolls the rows and leaves the current entry where the user put it.
    grid->setWheelLinesMode(false);
    grid->setWheelLinesMany(0);
    grid->setOptions(dgTitles | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect |
                     dgAlwaysShowSelection | dgConfirmDelete | dgCancelOnExit);
    return grid;
}

namespace {

// Watches a control and calls the handler when its focus is left. It only observes: the event is
// passed on, so the control still handles its own focus loss. As a child of the control it is
// deleted with it at the latest.
class FocusLeft : public QObject {
public:
    FocusLeft(QObject *parent, std::function<void()> handler)
        : QObject(parent), mHandler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A FocusOut event is a QFocusEvent, which makes the cast valid. The filter sees it before
        // the control does, so the handler runs first.
        if (event->type() == QEvent::FocusOut &&
            isLeavingFocus(static_cast<QFocusEvent *>(event)->reason()))
            mHandler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mHandler;
};

} // namespace

// Just two reasons are excepted. Tab, a mouse click and a focus change made by the program all
// count as leaving, which is why a page has to remove its filter before its controls are
// destroyed.
bool isLeavingFocus(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QObject *whenLeft(QWidget *control, std::function<void()> handler) {
    auto *filter = new FocusLeft(control, std::move(handler));
    control->installEventFilter(filter);
    return filter;
}

void setTotalTitle(TPVDBGrid &grid, const QString &fieldName, const QString &total) {
    for (int pos = 0; pos < grid.columnCount(); ++pos) {
        // Stops at the first match; if no column shows the field, the titles stay as they are. A
        // total of "12,50" gives "Gesamt: 12,50".
        if (grid.columnField(pos) == fieldName) {
            grid.setColumnTitle(pos, u"Gesamt: "_s + total);
            return;
        }
    }
}

int wholeNumber(const QString &text) {
    bool ok = false;
    // toInt gives 0 on failure, so only ok tells a real "0" from an error. Empty text, "12a" and
    // "3000000000", which is beyond int, all fail; "-5" passes.
    const int value = text.toInt(&ok);
    if (!ok)
        throw EConvertError::integer(text);
    return value;
}

QString holidayStateLine(const QString &stateCode) {
    for (const Holidays::State &state : Holidays::states())
        if (state.code == stateCode)
            return u"Feiertage: "_s + state.name;
    return u"ohne Feiertage"_s;
}

// Both lists are emptied together, because a position in one is used to look up the other. Going
// back to "ALLE" in code does not raise activated, so the page has to refresh on its own if it
// needs to.
void resetCategories(QComboBox &names, QStringList &ids) {
    names.clear();
    ids.clear();
    appendCategory(names, ids, u"ALLE"_s, u"0"_s);
    names.setCurrentIndex(0);
}

// Appending to both in one step keeps the positions equal: the first category added after a reset
// is at position 1 in names and in ids.
void appendCategory(QComboBox &names, QStringList &ids, const QString &name, const QString &id) {
    names.addItem(name);
    ids.append(id);
}

void followWrittenEntries(QWidget *page, TEntryWriter &entries, std::function<void()> refresh) {
    // Shared by the two lambdas below, which outlive this call.
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&entries, &TEntryWriter::entriesWritten, page, [page, pending, refresh] {
        // A hidden page ignores the write, and a refresh already waiting covers this one too: of
        // 200 writes in a row, the first sets the flag and the other 199 return here.
        if (!page->isVisible() || *pending)
            return;
        *pending = true;
        // A zero timer fires once control is back in the event loop, thus after the write, and is
        // dropped if the page is destroyed before. The flag is cleared ahead of the refresh, so a
        // write during it, or an error in it, does not block later ones. The page may have been
        // hidden meanwhile, so its visibility is checked again.
        QTimer::singleShot(0, page, [page, pending, refresh] {
            *pending = false;
            if (page->isVisible())
                refresh();
        });
    });
}
