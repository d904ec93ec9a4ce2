#pragma once

#include "rules/TypedDateTime.h"

#include <QDateTimeEdit>
#include <QObject>
#include <QPalette>
#include <QString>

class QKeyEvent;
class QLineEdit;

// Gives a date or time picker the keys users expect from such fields:
// - a digit typed when the field has just been entered (by Tab, Shift+Tab or a click on any
//   section), after Ctrl+A or Home, or while it shows a text that is no value, starts a whole
//   new value typed the German way ("4.1.2027", "04.01.2027", "9:15", "0915", see
//   TypedDateTime); it is taken once complete, or when the field is left or Return pressed.
//   Backspace takes back a character, Escape the whole typing; a paste is taken the same way;
//   a digit after a complete value begins the next value;
// - a text that is no date or time the field admits ("31.02.2027", "25:70") is never turned
//   into another value: the field keeps its value, shows the text on red and
//   invalidTypingText tells it, until a new value is typed, chosen or set;
// - after the arrow keys or a selection, digits change the section as before, and a typed
//   separator right after a section that has just been filled (and so moved on by itself) is
//   taken as that move; but a whole value typed so ("31.05.2026", "16:45") is taken as typed;
// - a time field given DayEnd::Midnight takes "24:00" as 0:00;
// - with a calendar popup, Alt+Down and F4 open the calendar.
// Install it after every other event filter of the field, so they see the typed value. The
// helper is owned by edit; its signal shownChanged tells of every change of what the field
// shows (a character typed, a value taken, a text that is no value), see showsValue.
class DateTimeKeys;
DateTimeKeys *installDateTimeKeys(QDateTimeEdit *edit, DayEnd dayEnd = DayEnd::Refused);

class DateTimeKeys : public QObject {
    Q_OBJECT

public:
    DateTimeKeys(QDateTimeEdit *edit, DayEnd dayEnd);

signals:
    void shownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(const QKeyEvent &key);
    QChar separator() const;
    bool isTypedSeparator(const QString &text) const;
    bool isWhole(const QString &text) const;
    void typeCharacter(QChar c);
    void finishTyping();
    void cancelTyping();
    void take(const QString &text);
    QString invalid() const;
    void setInvalid(const QString &text);
    void showText(const QString &text);
    void showInvalidLater();
    void showValue();
    void openCalendar();

    QDateTimeEdit *mEdit;
    QLineEdit *mLine;
    DayEnd mDayEnd;
    QPalette mPalette;    // as the field was made, for a value again
    bool mFresh = false;  // just entered or all selected: a digit starts a whole value
    bool mTyping = false; // a whole value is being typed into mTyped
    QString mTyped;
    // The digits and separators typed in a row while the picker changes its sections; once they
    // form a whole value, that value wins over what the sections made of them.
    QString mTypedInSections;
    QDateTime mValueKept; // the value while a text that is no value is shown
    bool mDigitTyped = false;
    QDateTimeEdit::Section mSectionOfDigit = QDateTimeEdit::NoSection;
};

// Whether the field shows its value: not while a value is being typed or a text that is no
// value stands there.
bool showsValue(const QDateTimeEdit *edit);

// "„31.02.2027“ ist kein gültiges Datum (Feld „Datum“)." for a field showing a typed text that
// is no value, named by its accessible name; empty while the field holds what it shows.
QString invalidTypingText(const QDateTimeEdit *edit);
