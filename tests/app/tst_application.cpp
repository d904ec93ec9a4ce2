/*
 * Checks the application object on a desktop set to French: Qt's own dialogs, message boxes and
 * calendar must still come out in German, and the names and the icon must be set. It also sends an
 * event whose handler throws and waits for the error box that follows. main() sets the environment
 * first, then builds TApplication and hands the test object to QTest::qExec, so the slots all run
 * against that one application.
 */
#include "../ModalWatcher.h"
#include "app/TApplication.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The mnemonic marks are taken out, so "&Abbrechen" compares equal to "Abbrechen". findChildren()
// searches the whole tree, so buttons nested in a button box are found too.
QStringList buttonTexts(const QWidget &widget) {
    QStringList texts;
    for (const QPushButton *button : widget.findChildren<QPushButton *>())
        texts << button->text().remove(u'&');
    return texts;
}

// Its handler of a test event fails the first time.
class FailingReceiver : public QObject {
public:
    static QEvent::Type testEvent() {
        // Registered on the first call and kept, so the sender and the receiver compare the same
        // number.
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    int delivered = 0;
    bool boxOpenDuringDelivery = false;

protected:
    bool event(QEvent *event) override {
        if (event->type() != testEvent())
            return QObject::event(event);
        ++delivered;
        // Once true it stays true: a box open during one delivery is not forgotten at the next.
        boxOpenDuringDelivery = boxOpenDuringDelivery || QApplication::activeModalWidget();
        // The count goes up before the throw, so the second delivery gets past this line and
        // returns normally.
        if (delivered == 1)
            throw std::runtime_error("Der Eintrag konnte nicht gelesen werden.");
        return true;
    }
};

} // namespace

// Qt's own texts on a French desktop (main() sets LANG before the application starts).
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void fileDialogIsGerman();
    void messageBoxButtonsAreGerman();
    void calendarIsGerman();
    void namesAndIcon();
    void uncaughtErrorReachesTheErrorBox();
};

void TestApplication::fileDialogIsGerman() {
    // The lookups below need Qt's own dialog, whose buttons and labels are child widgets; a native
    // one would not offer them.
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.show();
    QVERIFY2(buttonTexts(dialog).contains(u"Abbrechen"_s),
             qPrintable(buttonTexts(dialog).join(u'|')));
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text().remove(u'&');
    QVERIFY2(labels.contains(u"Dateiname:"_s), qPrintable(labels.join(u'|')));
}

void TestApplication::messageBoxButtonsAreGerman() {
    QMessageBox box(QMessageBox::Question, u"Frage"_s, u"Text"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), u"Ja"_s);
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), u"Nein"_s);
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), u"Abbrechen"_s);
}

void TestApplication::calendarIsGerman() {
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 3, 2));
    // The month name is what tells the languages apart here, as weeks start on Monday in France
    // too.
    QCOMPARE(calendar.locale().monthName(3), u"März"_s);
    QCOMPARE(calendar.locale().firstDayOfWeek(), Qt::Monday);
}

void TestApplication::namesAndIcon() {
    QCOMPARE(QCoreApplication::applicationName(), u"Stundix Light"_s);
    QCOMPARE(QCoreApplication::organizationName(), u"Morvana-Net"_s);
    QCOMPARE(QGuiApplication::desktopFileName(), u"de.morvana_net.StundixLight"_s);
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(256, 256)));
}

// An error no handler caught is shown once its event has been delivered, not from within the
// delivery, and the next event is delivered as usual.
void TestApplication::uncaughtErrorReachesTheErrorBox() {
    ModalWatcher watcher;
    FailingReceiver receiver;
    QEvent failing(FailingReceiver::testEvent());
    // The handler throws, yet sendEvent() returns true: the exception is caught on the way and
    // does not reach the test. No box may have appeared by then; QTRY_COMPARE runs the event loop
    // until it does.
    QVERIFY(QCoreApplication::sendEvent(&receiver, &failing));
    QVERIFY(watcher.texts.isEmpty());
    QTRY_COMPARE(watcher.texts, QStringList{u"Der Eintrag konnte nicht gelesen werden."_s});
    QCOMPARE(watcher.titles, QStringList{u"Stundix Light"_s});

    // A posted event belongs to the queue, which deletes it, so it must come from the heap, unlike
    // the one sent above.
    QCoreApplication::postEvent(&receiver, new QEvent(FailingReceiver::testEvent()));
    QTRY_COMPARE(receiver.delivered, 2);
    QVERIFY(!receiver.boxOpenDuringDelivery);
    QCOMPARE(watcher.texts.size(), 1);
}

int main(int argc, char *argv[]) {
    // LC_ALL outranks LANG, so with LANG alone the machine's own LC_ALL would stay in force.
    qputenv("LANG", "fr_FR.UTF-8");
    qputenv("LANGUAGE", "fr");
    qputenv("LC_ALL", "fr_FR.UTF-8");
    // QTEST_MAIN would create a plain QApplication; the test needs this class in its place.
    TApplication application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
