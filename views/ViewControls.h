#pragma once

#include "widgets/PVOfficeScheme.h"

#include <QDate>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class TDataSetModel;
class TEntryWriter;
class TPVDBGrid;
class TPVOfficeButton;
class TUpDown;

// The controls the overview pages are built of, placed at their pixel positions on a bar.

TPVOfficeButton *makeBar(PVOfficeScheme scheme, int height, QWidget *parent,
                         const QString &caption = {});
QLabel *makeLabel(const QString &text, QWidget *bar, int x);
// Makes label the visible label of field: its buddy, and the field's accessible name is the
// label's text without the trailing colon.
void labelField(QLabel *label, QWidget *field);
QComboBox *makeChooser(const QStringList &items, QWidget *bar, int x, int width);
QDateEdit *makeDatePicker(QDate date, QWidget *bar, int x, int width);
QLineEdit *makeTextField(QWidget *bar, int x, int width);
QLineEdit *makeYearField(QWidget *bar, int x);
QCheckBox *makeCheckBox(const QString &text, QWidget *bar, int x, int width);

// The column of an overview page, without margins or spacing, with the filter bar on top; the
// page adds its grids and bars below.
struct PageFrame {
    QVBoxLayout *layout;
    TPVOfficeButton *filterBar;
};
PageFrame makePageFrame(QWidget *page, int filterBarHeight = 41);

// A year field on a filter bar and its spinner right beside it, both named name for assistive
// technology; the field takes digits only. The page sets the spinner's range and position.
struct YearControls {
    QLineEdit *field;
    TUpDown *spinner;
};
YearControls makeYearControls(QWidget *bar, int x, const QString &name);
// The same, the field labelled by label (labelField) and the spinner named as the field.
YearControls makeYearControls(QWidget *bar, int x, QLabel *label);
// The period controls of a page of months and years at their places on the filter bar:
// "Zeitraum:" with "Monatlich" and "Jährlich", the month ("Monat") and the year ("Jahr", 1900 to
// 2999), both on today's.
struct MonthYearControls {
    QComboBox *mode;
    QComboBox *month;
    YearControls year;
};
MonthYearControls makeMonthYearControls(QWidget *bar, QDate today);

// Refreshes the page whenever the user chooses another period: another mode (after modeRule),
// another month (where month is given), the refresh button or the year's spinner, Return in the
// year field or leaving it. An error in either goes to the error box. Returns the filter that
// watches the year field's leaving, a child of the field: the page deletes it first when taken
// apart, as the field loses the focus then without being left.
QObject *refreshOnPeriodChoice(QWidget *page, QComboBox *mode, QComboBox *month,
                               const YearControls &year, TPVOfficeButton *refreshButton,
                               std::function<void()> modeRule, std::function<void()> refresh);

// Clicking button brings a typed but not yet shown year in (applyTypedYear) before it asks for
// what it does (request): the print and the export show what the year field holds.
void requestWithTypedYear(TPVOfficeButton *button, QWidget *page,
                          std::function<void()> applyTypedYear, std::function<void()> request);

// Named by its hint; the Tab key reaches it and Space or Return click it. Width in pixels.
TPVOfficeButton *makeToolButton(const QPixmap &icon, const QString &hint, QWidget *bar, int x,
                                int width = 25);
// Whole-row selection, bold titles, movable and resizable columns, no editing in the grid; the
// wheel scrolls without moving the current row.
TPVDBGrid *makeGrid(TDataSetModel &dataSource, QWidget *parent);

// Whether a focus loss for this reason leaves a control for another one of the same window; a
// popup (a context menu, a list), another window or a message box taking the focus does not.
bool isLeavingFocus(Qt::FocusReason reason);

// Runs handler whenever the user leaves the control (isLeavingFocus), changed or not. Returns the
// filter that does it, a child of control; deleting it ends the watch.
QObject *whenLeft(QWidget *control, std::function<void()> handler);

// Runs refresh after entries were written while page is seen, as the period list follows them:
// once after a burst of writes (an import), and after the write is done.
void followWrittenEntries(QWidget *page, TEntryWriter &entries, std::function<void()> refresh);

// Gives the first column showing fieldName the title "Gesamt: " and the total text.
void setTotalTitle(TPVDBGrid &grid, const QString &fieldName, const QString &total);

// The text as a whole number; throws EConvertError with the integer message otherwise.
int wholeNumber(const QString &text);

// Whose public holidays a page counts, for its print: "Feiertage: Bayern", or "ohne Feiertage"
// for no state (or one this program does not know).
QString holidayStateLine(const QString &stateCode);

// Fills a category chooser pair: "ALLE" and "0", then every category in table order.
void appendCategory(QComboBox &names, QStringList &ids, const QString &name, const QString &id);
void resetCategories(QComboBox &names, QStringList &ids);
