/*
 * Makes a line edit type a comma for the point key and refuses text that is no surcharge. The
 * event filter passes key presses to retypeKey, which lets a handler change the character and, if
 * it did, sends a substitute press and drops the original. The substitute runs through the same
 * filter, but commaForPoint leaves a comma alone, so it reaches the edit.
 */
#include "editors/SurchargeField.h"

#include "rules/SurchargeInput.h"
#include "widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A child of the edit it filters, so both are deleted together.
class PointToComma : public QObject {
public:
    explicit PointToComma(QLineEdit *edit) : QObject(edit), mEdit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == mEdit && event->type() == QEvent::KeyPress &&
            retypeKey(mEdit, *static_cast<QKeyEvent *>(event), commaForPoint))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *mEdit;
};

} // namespace

void commaForPoint(QChar &key) {
    if (key == u'.')
        key = u',';
}

bool retypeKey(QWidget *target, const QKeyEvent &press,
               const std::function<void(QChar &)> &handler) {
    // Keys that type no character, such as the arrows, and texts of several characters pass
    // unchanged.
    if (press.text().size() != 1)
        return false;
    const QChar typed = press.text().at(0);
    QChar key = typed;
    handler(key);
    if (key == typed)
        return false;
    QKeyEvent replaced(QEvent::KeyPress, key == u',' ? int(Qt::Key_Comma) : press.key(),
                       press.modifiers(), QString(key), press.isAutoRepeat(),
                       ushort(press.count()));
    // Delivered at once and filtered again, so a handler must leave its own result unchanged or
    // this would recurse without end.
    QCoreApplication::sendEvent(target, &replaced);
    return true;
}

void makeSurchargeField(QLineEdit *edit) {
    edit->installEventFilter(new PointToComma(edit));
    // QLineEdit's own limit, far beyond what any surcharge column holds.
    edit->setMaxLength(32767);
}

bool acceptSurcharge(QLineEdit *edit, const QString &fieldName) {
    const QString problem = surchargeProblem(edit->text(), fieldName);
    if (problem.isEmpty())
        return true;
    showErrorBox(problem);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}
