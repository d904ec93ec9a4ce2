#include "widgets/DateTimeKeys.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <utility>

namespace {

bool isSeparator(const QString &text) {
    return text.size() == 1 && !text[0].isLetterOrNumber() && text[0].isPrint() &&
           !text[0].isSpace();
}

class DateTimeKeys : public QObject {
public:
    explicit DateTimeKeys(QDateTimeEdit *edit) : QObject(edit), mEdit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != mEdit)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusOut)
            mDigitTyped = false;
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (mEdit->calendarPopup() &&
            ((key->key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
             (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier))) {
            openCalendar();
            return true;
        }
        // Whether the digit typed last filled its section, so the field moved on by itself.
        const bool movedOn =
            std::exchange(mDigitTyped, false) && mEdit->currentSection() != mSectionOfDigit;
        if (isSeparator(key->text()))
            return movedOn;
        if (key->text().size() == 1 && key->text()[0].isDigit()) {
            mDigitTyped = true;
            mSectionOfDigit = mEdit->currentSection();
        }
        return false;
    }

private:
    void openCalendar() {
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

    QDateTimeEdit *mEdit;
    bool mDigitTyped = false;
    QDateTimeEdit::Section mSectionOfDigit = QDateTimeEdit::NoSection;
};

} // namespace

void installDateTimeKeys(QDateTimeEdit *edit) {
    edit->installEventFilter(new DateTimeKeys(edit));
}
