#include "editors/EditorBoxes.h"
#include "widgets/ErrorBox.h"

#include "widgets/DateTimeKeys.h"
#include "widgets/TitleWidth.h"
#include "widgets/UiLog.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

int execCentred(QMessageBox &box) {
    fitWidthToTitle(box);
    if (const QWidget *active = QApplication::activeWindow()) {
        box.adjustSize();
        const QRect window = active->frameGeometry();
        const QSize size = box.frameGeometry().size();
        box.move(window.left() + window.width() / 2 - size.width() / 2,
                 window.top() + window.height() / 2 - size.height() / 2);
    }
    return box.exec();
}

} // namespace

void informationBox(const QString &text) {
    qCDebug(lcUi).noquote() << "information box:" << text;
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(u"OK"_s);
    execCentred(box);
}

bool confirmationBox(const QString &text, DefaultAnswer answer) {
    QMessageBox box(QMessageBox::Question, u"Bestätigen"_s, text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(u"&Ja"_s);
    box.button(QMessageBox::No)->setText(u"&Nein"_s);
    box.setDefaultButton(answer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return execCentred(box) == QMessageBox::Yes;
}

bool confirmZeroLength() {
    return confirmationBox(u"Die Dauer ist 0:00. Trotzdem speichern?"_s, DefaultAnswer::No);
}

bool refuseInvalidTyping(std::initializer_list<QDateTimeEdit *> fields) {
    for (QDateTimeEdit *field : fields) {
        if (const QString text = invalidTypingText(field); !text.isEmpty()) {
            showErrorBox(text);
            field->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}
