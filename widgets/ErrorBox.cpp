#include "widgets/ErrorBox.h"

#include "widgets/TitleWidth.h"
#include "widgets/UiLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The database driver's own words stand on lines of their own in parentheses.
bool isDriverLine(const QString &line) {
    return line.size() > 2 && line.startsWith(u'(') && line.endsWith(u')');
}

// The German texts in the box, the driver's English lines behind its details button.
void fill(QMessageBox &box, const QStringList &messages) {
    QStringList shown;
    QStringList details;
    for (const QString &message : messages) {
        QStringList lines;
        for (const QString &line : message.split(u'\n')) {
            if (isDriverLine(line))
                details << line.mid(1, line.size() - 2);
            else
                lines << line;
        }
        shown << lines.join(u'\n').trimmed();
    }
    box.setText(shown.join(u"\n\n"_s));
    details.removeDuplicates();
    box.setDetailedText(details.join(u'\n'));
}

struct OpenBox {
    QMessageBox *box;
    QStringList messages;
};
OpenBox *openBox = nullptr;  // the error box on the screen now, if any
QStringList pendingMessages; // waiting for the next error box

void exec(const QStringList &messages) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), QString(),
                    QMessageBox::Ok, QApplication::activeWindow());
    fill(box, messages);
    fitWidthToTitle(box);
    OpenBox open{&box, messages};
    OpenBox *const outer = std::exchange(openBox, &open);
    box.exec();
    openBox = outer;
}

} // namespace

void showErrorBox(const QString &text) {
    qCWarning(lcUi).noquote() << "error box:" << text;
    QStringList messages{text};
    messages << std::exchange(pendingMessages, {});
    exec(messages);
}

void showErrorBoxLater(const QString &text) {
    qCWarning(lcUi).noquote() << "error box, later:" << text;
    // A box open now takes the problem in, so that the user reads one message.
    if (openBox) {
        openBox->messages << text;
        fill(*openBox->box, openBox->messages);
        return;
    }
    pendingMessages << text;
    QTimer::singleShot(0, qApp, [] {
        if (!pendingMessages.isEmpty())
            exec(std::exchange(pendingMessages, {}));
    });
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
