#include "widgets/ErrorBox.h"

#include "widgets/TitleWidth.h"
#include "widgets/UiLog.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

void showErrorBox(const QString &text) {
    qCWarning(lcUi).noquote() << "error box:" << text;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    fitWidthToTitle(box);
    box.exec();
}

void showErrorBox(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(u"Ein unbekannter Fehler ist aufgetreten."_s);
    }
}
