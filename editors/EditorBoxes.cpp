/*
 * Guards a save with a question about a zero duration and a refusal of typed text that is no
 * value.
 */
#include "editors/EditorBoxes.h"

#include "widgets/DateTimeKeys.h"
#include "widgets/ErrorBox.h"

#include <QDateTimeEdit>

using namespace Qt::StringLiterals;

bool confirmZeroLength() {
    return confirmationBox(u"Die Dauer ist 0:00. Trotzdem speichern?"_s, DefaultAnswer::No);
}

bool refuseInvalidTyping(std::initializer_list<QDateTimeEdit *> fields) {
    for (QDateTimeEdit *field : fields) {
        if (const QString text = invalidTypingText(field); !text.isEmpty()) {
            showErrorBox(text);
            field->setFocus(Qt::OtherFocusReason);
            // Stops at the first bad field, so one call shows at most one box.
            return true;
        }
    }
    return false;
}
