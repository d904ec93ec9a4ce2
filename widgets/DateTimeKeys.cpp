#include "widgets/DateTimeKeys.h"

#include "rules/TypedDateTime.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Where the field keeps a typed text that is no value, for invalidTypingText.
constexpr char invalidProperty[] = "invalidTyping";

bool isSeparator(const QString &text) {
    return text.size() == 1 && !text[0].isLetterOrNumber() && text[0].isPrint() &&
           !text[0].isSpace();
}

bool isDateField(const QDateTimeEdit *edit) {
    return edit->displayedSections() & QDateTimeEdit::DateSections_Mask;
}

} // namespace

DateTimeKeys::DateTimeKeys(QDateTimeEdit *edit, DayEnd dayEnd)
    : QObject(edit), mEdit(edit),
      // The picker's own line, which it keeps to itself.
      mLine(edit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)), mDayEnd(dayEnd),
      mPalette(edit->palette()) {
    // Return announces the value even when it stays.
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        if (value != mValueKept)
            setInvalid({});
    });
    // What the picker shows by itself: a value set, a section changed.
    connect(mLine, &QLineEdit::textChanged, this, &DateTimeKeys::shownChanged);
}

bool DateTimeKeys::eventFilter(QObject *watched, QEvent *event) {
    // A click on the text reaches the picker's line, not the picker.
    if (watched == mLine && event->type() == QEvent::MouseButtonPress)
        watched = mEdit;
    if (watched != mEdit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        mFresh = true;
        mTypedInSections.clear();
        break;
    case QEvent::MouseButtonPress:
        finishTyping();
        mFresh = true;
        mDigitTyped = false;
        mTypedInSections.clear();
        break;
    case QEvent::FocusOut:
        finishTyping();
        mFresh = false;
        mDigitTyped = false;
        mTypedInSections.clear();
        // The picker puts its value's text back when it is left.
        if (!invalid().isEmpty())
            showInvalidLater();
        break;
    case QEvent::Hide:
        // A closed window opens again on the value it is given.
        mTyping = false;
        setInvalid({});
        showValue();
        break;
    case QEvent::KeyPress:
        return keyPress(*static_cast<QKeyEvent *>(event));
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool DateTimeKeys::keyPress(const QKeyEvent &key) {
    const int code = key.key();
    if (code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt ||
        code == Qt::Key_Meta || code == Qt::Key_AltGr)
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const QString text = key.text();
    const bool digit = text.size() == 1 && text[0].isDigit();
    if (mTyping) {
        if (digit || isTypedSeparator(text)) {
            typeCharacter(digit ? text[0] : separator());
            return true;
        }
        if (code == Qt::Key_Backspace) {
            mTyped.chop(1);
            if (mTyped.isEmpty())
                cancelTyping();
            else
                showText(mTyped);
            return true;
        }
        if (code == Qt::Key_Escape) {
            cancelTyping();
            return true;
        }
        finishTyping();
        if ((code == Qt::Key_Tab || code == Qt::Key_Backtab) && invalid().isEmpty())
            // A whole value is left at once, not section by section.
            mEdit->setCurrentSectionIndex(code == Qt::Key_Tab ? mEdit->sectionCount() - 1 : 0);
    }
    if ((code == Qt::Key_Return || code == Qt::Key_Enter) && !invalid().isEmpty()) {
        // The picker reads its text on Return and would correct it to another value; it
        // sees its own value instead, and the text that is no value comes back after.
        showValue();
        showInvalidLater();
    }
    if (mEdit->calendarPopup() && ((code == Qt::Key_Down && modifiers == Qt::AltModifier) ||
                                   (code == Qt::Key_F4 && modifiers == Qt::NoModifier))) {
        openCalendar();
        return true;
    }
    if (key.matches(QKeySequence::Paste)) {
        mTypedInSections.clear();
        mTyping = true;
        mTyped = QApplication::clipboard()->text().trimmed();
        finishTyping();
        return true;
    }
    if (digit && (std::exchange(mFresh, false) || !invalid().isEmpty())) {
        setInvalid({});
        mTyping = true;
        mTyped.clear();
        typeCharacter(text[0]);
        return true;
    }
    mFresh = key.matches(QKeySequence::SelectAll) ||
             (code == Qt::Key_Home && modifiers == Qt::NoModifier);
    if (digit || isTypedSeparator(text)) {
        mTypedInSections += digit ? text[0] : separator();
        if (isWhole(mTypedInSections)) {
            // Whatever the sections made of the digits so far, the whole value counts; the
            // picker forgets its half-typed sections, or it would correct a text that is no
            // value when it is left.
            showValue();
            mEdit->interpretText();
            take(std::exchange(mTypedInSections, {}));
            mDigitTyped = false;
            return true;
        }
    } else {
        mTypedInSections.clear();
    }
    if (code == Qt::Key_Up || code == Qt::Key_Down || code == Qt::Key_PageUp ||
        code == Qt::Key_PageDown)
        // A step starts from the value the field holds.
        setInvalid({});
    // Whether the digit typed last filled its section, so the field moved on by itself.
    const bool movedOn =
        std::exchange(mDigitTyped, false) && mEdit->currentSection() != mSectionOfDigit;
    if (isSeparator(text))
        return movedOn;
    if (digit) {
        mDigitTyped = true;
        mSectionOfDigit = mEdit->currentSection();
    }
    return false;
}

QChar DateTimeKeys::separator() const {
    return isDateField(mEdit) ? u'.' : u':';
}

// The separator of the field, or a comma or point a number pad gives instead.
bool DateTimeKeys::isTypedSeparator(const QString &text) const {
    return text.size() == 1 && (text[0] == separator() || text[0] == u',' || text[0] == u'.');
}

bool DateTimeKeys::isWhole(const QString &text) const {
    return isDateField(mEdit) ? isWholeTypedDate(text) : isWholeTypedTime(text);
}

void DateTimeKeys::typeCharacter(QChar c) {
    // A digit after a complete value begins the next one, as in a field just entered (also when
    // a screen reader's focus action chose the field that had the focus already); a separator
    // there, or a text too long for any value, is no typing slip to take.
    if (isWhole(mTyped) && c.isDigit())
        mTyped.clear();
    if (isWhole(mTyped) || mTyped.size() >= 10) {
        QApplication::beep();
        return;
    }
    mTyped += c;
    showText(mTyped);
    if (isWhole(mTyped)) {
        take(mTyped);
        // Still typing: Backspace may take back the last digit.
        mTyping = true;
    }
}

void DateTimeKeys::finishTyping() {
    if (std::exchange(mTyping, false))
        take(mTyped);
}

void DateTimeKeys::cancelTyping() {
    mTyping = false;
    showValue();
}

// Sets the typed value, or shows the text as no value.
void DateTimeKeys::take(const QString &text) {
    mTyping = false;
    if (isDateField(mEdit)) {
        const std::optional<QDate> date = parseTypedDate(text);
        if (date && *date >= mEdit->minimumDate() && *date <= mEdit->maximumDate()) {
            setInvalid({});
            mEdit->setDate(*date);
            showValue();
            return;
        }
    } else if (const std::optional<QTime> time = parseTypedTime(text, mDayEnd)) {
        setInvalid({});
        mEdit->setTime(*time);
        showValue();
        return;
    }
    setInvalid(text);
    showText(text);
}

QString DateTimeKeys::invalid() const {
    return mEdit->property(invalidProperty).toString();
}

void DateTimeKeys::setInvalid(const QString &text) {
    if (text == invalid())
        return;
    mEdit->setProperty(invalidProperty, text);
    mValueKept = mEdit->dateTime();
    QPalette palette = mPalette;
    if (!text.isEmpty()) {
        palette.setColor(QPalette::Base, QColor(255, 205, 205));
        palette.setColor(QPalette::Text, QColor(150, 0, 0));
    }
    mEdit->setPalette(palette);
}

// Past the picker's own check, which would correct the text to some other value.
void DateTimeKeys::showText(const QString &text) {
    {
        const QSignalBlocker quiet(mLine);
        const QValidator *check = mLine->validator();
        mLine->setValidator(nullptr);
        mLine->setText(text);
        mLine->setValidator(check);
        mLine->setCursorPosition(int(text.size()));
    }
    emit shownChanged();
}

void DateTimeKeys::showInvalidLater() {
    QTimer::singleShot(0, this, [this] {
        if (!invalid().isEmpty())
            showText(invalid());
    });
}

void DateTimeKeys::showValue() {
    showText(mEdit->locale().toString(mEdit->dateTime(), mEdit->displayFormat()));
}

void DateTimeKeys::openCalendar() {
    // The picker opens its calendar on a press on its arrow; there is no other way in.
    QStyleOptionComboBox option;
    option.initFrom(mEdit);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = mEdit->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, mEdit);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mEdit->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mEdit, &press);
}

DateTimeKeys *installDateTimeKeys(QDateTimeEdit *edit, DayEnd dayEnd) {
    auto *keys = new DateTimeKeys(edit, dayEnd);
    edit->installEventFilter(keys);
    edit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)->installEventFilter(keys);
    return keys;
}

bool showsValue(const QDateTimeEdit *edit) {
    // The text that is no value is told at once, before the field shows it again.
    return edit->property(invalidProperty).toString().isEmpty() &&
           edit->text() == edit->locale().toString(edit->dateTime(), edit->displayFormat());
}

QString invalidTypingText(const QDateTimeEdit *edit) {
    const QString text = edit->property(invalidProperty).toString();
    if (text.isEmpty())
        return {};
    return (isDateField(edit) ? u"„%1“ ist kein gültiges Datum (Feld „%2“)."_s
                              : u"„%1“ ist keine gültige Uhrzeit (Feld „%2“)."_s)
        .arg(text, edit->accessibleName());
}
