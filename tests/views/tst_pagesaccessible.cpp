/*
 * Checks what a screen reader and a keyboard user meet on the period page and the settlement page.
 * Pages puts both into one window over the same two entries and refreshes them, and the tests then
 * ask Qt's accessibility interfaces for roles, names, values, relations and actions, or send keys
 * and look at the focus. Controls are picked by name from data rows through Pages::control(). Each
 * test builds its own Pages, so a step or a focus change in one cannot reach the next.
 */
#include "../AccessibleTree.h"
#include "EntryFixture.h"
#include "views/TDBMemo.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both pages in one window on two entries of March 2026, one of them in "Büro".
struct Pages : EntryFixture {
    // The window is declared before the pages because they take it as their parent. It also owns
    // them: its destructor deletes both, so the raw pointers need no delete. The members of the
    // base class are built earlier and destroyed later, so dm outlives the pages.
    QWidget window;
    TPeriodOverview *period = new TPeriodOverview(dm, &window);
    TSettlementOverview *settlement = new TSettlementOverview(dm, &window);

    // The period page is set to March 2026 (index 2, as the months count from 0) and the
    // settlement to the months of 2026. Setting the controls fills nothing by itself, so both
    // refresh handlers are called once everything is set, and the window is shown last.
    Pages() {
        window.resize(1300, 500);
        period->setGeometry(0, 0, 650, 500);
        settlement->setGeometry(650, 0, 650, 500);
        appendCategory(*period->ComboBox4, period->ComboBox5, u"Büro"_s, u"3"_s);
        add(QDate(2026, 3, 2), 8);
        add(QDate(2026, 3, 3), 2.5, 3);
        period->ComboBox2->setCurrentIndex(TPeriodOverview::Monat);
        period->ComboBox3->setCurrentIndex(2);
        period->Edit1->setText(u"2026"_s);
        settlement->ComboBox1->setCurrentIndex(TSettlementOverview::Monatlich);
        settlement->Edit2->setText(u"2026"_s);
        period->PVOfficeButton13Click();
        settlement->PVOfficeButton11Click();
        window.show();
    }

    // Looks a control up by the name used in the data rows. An unknown name gives a null pointer,
    // so a new row also needs its entry here.
    QWidget *control(const QString &name) const {
        QHash<QString, QWidget *> controls;
        controls.insert(u"ComboBox2"_s, period->ComboBox2);
        controls.insert(u"PVOfficeButton13"_s, period->PVOfficeButton13);
        controls.insert(u"DateTimePicker3"_s, period->DateTimePicker3);
        controls.insert(u"ComboBox3"_s, period->ComboBox3);
        controls.insert(u"Edit1"_s, period->Edit1);
        controls.insert(u"UpDown2"_s, period->UpDown2);
        controls.insert(u"ComboBox4"_s, period->ComboBox4);
        controls.insert(u"PVOfficeButton3"_s, period->PVOfficeButton3);
        controls.insert(u"PVDBGrid1"_s, period->PVDBGrid1);
        controls.insert(u"DBMemo1"_s, period->DBMemo1);
        controls.insert(u"ComboBox1"_s, settlement->ComboBox1);
        controls.insert(u"PVOfficeButton11"_s, settlement->PVOfficeButton11);
        controls.insert(u"Edit2"_s, settlement->Edit2);
        controls.insert(u"UpDown1"_s, settlement->UpDown1);
        controls.insert(u"ComboBox6"_s, settlement->ComboBox6);
        controls.insert(u"PVOfficeButton7"_s, settlement->PVOfficeButton7);
        controls.insert(u"PVDBGrid2"_s, settlement->PVDBGrid2);
        return controls.value(name);
    }
};

// Qt keeps the returned interface in its own cache, so callers must not delete it. It is null for
// a null widget, so check the widget first where the name may be wrong.
QAccessibleInterface *accessible(QWidget *widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

// Needed for the role column of controls_data(), as the test data travels through Qt's meta-type
// system.
Q_DECLARE_METATYPE(QAccessible::Role)

class TestPagesAccessible : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void labelledBy_data();
    void labelledBy();
    void hiddenTotalsOutOfTheTree();
    void gridCells();
    void spinnerValueAndActions();
    void arrowKeysStepTheYear_data();
    void arrowKeysStepTheYear();
    void toolButtonsTakeTheKeyboard_data();
    void toolButtonsTakeTheKeyboard();
    void readOnlyMemoPassesTab();
    void layoutMenuInTheTree();
    void fromTheGridToTheRemarks_data();
    void fromTheGridToTheRemarks();
};

void TestPagesAccessible::controls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("focusable");

    // The control's name serves twice, as the tag of the row in the test log and as the key for
    // Pages::control(). Most controls take the focus, hence the default.
    const auto row = [](const char *control, QAccessible::Role role, const QString &name,
                        const QString &value, bool focusable = true) {
        QTest::newRow(control) << QString::fromLatin1(control) << role << name << value
                               << focusable;
    };
    row("ComboBox2", QAccessible::ComboBox, u"Anzeige"_s, u"Monat"_s);
    row("PVOfficeButton13", QAccessible::Button, u"Aktualisieren"_s, QString());
    row("DateTimePicker3", QAccessible::SpinBox, u"Tag"_s,
        testNow().date().toString(u"dd.MM.yyyy"_s));
    row("ComboBox3", QAccessible::ComboBox, u"Monat"_s, u"März"_s);
    row("Edit1", QAccessible::EditableText, u"Jahr"_s, u"2026"_s);
    // The spinner is expected to report the year of testNow(), not the 2026 written into Edit1:
    // setting the text does not move the spinner's own position, a step does. It takes no focus
    // either, because the field beside it handles the arrow keys.
    row("UpDown2", QAccessible::SpinBox, u"Jahr"_s, QString::number(testNow().date().year()),
        false);
    row("ComboBox4", QAccessible::ComboBox, u"Kategorie"_s, u"ALLE"_s);
    row("PVOfficeButton3", QAccessible::Button, u"Drucken"_s, QString());
    row("PVDBGrid1", QAccessible::Table, u"Einträge"_s, QString());
    row("DBMemo1", QAccessible::EditableText, u"Bemerkungen"_s, QString());
    row("ComboBox1", QAccessible::ComboBox, u"Abschlusszeitraum"_s, u"Monatlich"_s);
    row("PVOfficeButton11", QAccessible::Button, u"Aktualisieren"_s, QString());
    row("Edit2", QAccessible::EditableText, u"Anzeigejahr"_s, u"2026"_s);
    row("UpDown1", QAccessible::SpinBox, u"Anzeigejahr"_s, QString::number(testNow().date().year()),
        false);
    row("ComboBox6", QAccessible::ComboBox, u"Kategorie"_s, u"ALLE"_s);
    row("PVOfficeButton7", QAccessible::Button, u"Drucken"_s, QString());
    row("PVDBGrid2", QAccessible::Table, u"Abrechnung"_s, QString());
}

void TestPagesAccessible::controls() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, focusable);
    Pages p;
    QWidget *widget = p.control(control);
    QVERIFY(widget);
    // Having an interface is not enough: the control must also be reachable from the window, as
    // that is the way a screen reader finds it.
    QVERIFY(inAccessibleTree(&p.window, widget));
    QCOMPARE(accessible(widget)->role(), role);
    QCOMPARE(accessible(widget)->text(QAccessible::Name), name);
    QCOMPARE(accessible(widget)->text(QAccessible::Value), value);
    // focusable is a one-bit field of the state, and the cast gives both sides of the comparison
    // the type bool.
    QCOMPARE(bool(accessible(widget)->state().focusable), focusable);
}

void TestPagesAccessible::labelledBy_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::newRow("mode") << u"ComboBox2"_s << u"Anzeige:"_s;
    QTest::newRow("settlement mode") << u"ComboBox1"_s << u"Abschlusszeitraum:"_s;
    QTest::newRow("year") << u"Edit2"_s << u"Anzeigejahr:"_s;
    QTest::newRow("category") << u"ComboBox6"_s << u"Kategorie:"_s;
    // The month box has no visible label, so the empty text stands for "no relation". Its name
    // "Monat", expected in controls_data(), has to come from elsewhere.
    QTest::newRow("no label") << u"ComboBox3"_s << QString();
}

void TestPagesAccessible::labelledBy() {
    QFETCH(QString, control);
    QFETCH(QString, label);
    Pages p;
    QStringList labels;
    // A relation pairs the other object with flags, and the Label bit marks that object as a label
    // of the control. The texts keep the colon of the visible label, "Anzeige:", while the
    // control's own name is "Anzeige". Collecting all of them also catches a second label.
    for (const auto &[other, relation] : accessible(p.control(control))->relations())
        if (relation & QAccessible::Label)
            labels << other->text(QAccessible::Name);
    QCOMPARE(labels, label.isEmpty() ? QStringList() : QStringList{label});
}

// The two total labels are filled but not shown: 8 and 2,5 hours make 10:30 in both. The sum
// reaches the user through the column header instead, so reading the hidden labels as well would
// say it twice.
void TestPagesAccessible::hiddenTotalsOutOfTheTree() {
    Pages p;
    QCOMPARE(p.period->Label3->text(), u"10:30"_s);
    QCOMPARE(p.settlement->Label7->text(), u"10:30"_s);
    QVERIFY(!p.period->Label3->isVisible());
    QVERIFY(!inAccessibleTree(&p.window, p.period->Label3));
    QVERIFY(!inAccessibleTree(&p.window, p.settlement->Label7));
    // Every other label of the pages is there.
    QVERIFY(findAccessible(&p.window, QAccessible::StaticText, u"Anzeigejahr:"_s));
    QVERIFY(findAccessible(&p.window, QAccessible::ColumnHeader, u"Gesamt: 10:30"_s));
}

void TestPagesAccessible::gridCells() {
    Pages p;
    // Rows and columns count from 0. The second entry, 2,5 hours, shows as 02:30 in column 5.
    QAccessibleTableInterface *table = accessible(p.period->PVDBGrid1)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), u"02.03.2026"_s);
    QCOMPARE(table->cellAt(1, 5)->text(QAccessible::Name), u"02:30"_s);
    QAccessibleTableInterface *sums = accessible(p.settlement->PVDBGrid2)->tableInterface();
    // One row, as both entries fall into March and a month without entries gets none.
    QCOMPARE(sums->rowCount(), 1);
    QCOMPARE(sums->cellAt(0, 1)->text(QAccessible::Name), u"10:30"_s);
}

void TestPagesAccessible::spinnerValueAndActions() {
    Pages p;
    QSignalSpy clicks(p.period->UpDown2, &TUpDown::clicked);
    QAccessibleInterface *spinner = accessible(p.period->UpDown2);
    // The extra parentheses are needed: without them the preprocessor would take the comma inside
    // the braces as a separator of QCOMPARE's arguments.
    QCOMPARE(spinner->actionInterface()->actionNames(),
             (QStringList{QAccessibleActionInterface::increaseAction(),
                          QAccessibleActionInterface::decreaseAction()}));
    QCOMPARE(spinner->valueInterface()->minimumValue().toInt(), 1900);
    QCOMPARE(spinner->valueInterface()->maximumValue().toInt(), 2999);
    spinner->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    // Delivers pending events before the field is read, so the checks do not depend on an action
    // taking effect at once.
    QCoreApplication::processEvents();
    QCOMPARE(p.period->Edit1->text(), u"2027"_s);
    // After a step the spinner has taken over the field's text: 2026 plus one gives 2027 in both.
    QCOMPARE(spinner->valueInterface()->currentValue().toInt(), 2027);
    QCOMPARE(clicks.count(), 1);
    spinner->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    spinner->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QCoreApplication::processEvents();
    // Two steps down lead from 2027 to 2025, and the signal has come three times in all, once per
    // step.
    QCOMPARE(p.period->Edit1->text(), u"2025"_s);
    QCOMPARE(clicks.count(), 3);
}

void TestPagesAccessible::arrowKeysStepTheYear_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("up") << int(Qt::Key_Up) << u"2026"_s << u"2027"_s << 1;
    QTest::newRow("down") << int(Qt::Key_Down) << u"2026"_s << u"2025"_s << 1;
    // At the upper end the text stays 2999, yet the signal still comes once: a key press asks for
    // a refresh even if the year cannot move.
    QTest::newRow("up at the end") << int(Qt::Key_Up) << u"2999"_s << u"2999"_s << 1;
    QTest::newRow("left moves the cursor") << int(Qt::Key_Left) << u"2026"_s << u"2026"_s << 0;
}

void TestPagesAccessible::arrowKeysStepTheYear() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, year);
    QFETCH(int, refreshes);
    Pages p;
    p.settlement->Edit2->setText(typed);
    QSignalSpy clicks(p.settlement->UpDown1, &TUpDown::clicked);
    // The key goes to the text field, not to the spinner, which cannot have the focus. The spy on
    // the spinner shows that the field passes the step on.
    QTest::keyClick(p.settlement->Edit2, Qt::Key(key));
    QCOMPARE(p.settlement->Edit2->text(), year);
    QCOMPARE(int(clicks.count()), refreshes);
}

void TestPagesAccessible::toolButtonsTakeTheKeyboard_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("period refresh") << u"PVOfficeButton13"_s;
    QTest::newRow("period print") << u"PVOfficeButton3"_s;
    QTest::newRow("settlement refresh") << u"PVOfficeButton11"_s;
    QTest::newRow("settlement print") << u"PVOfficeButton7"_s;
}

void TestPagesAccessible::toolButtonsTakeTheKeyboard() {
    QFETCH(QString, control);
    Pages p;
    // The cast is valid because the rows name office buttons and nothing else; a row with another
    // kind of control must not be added here.
    auto *button = static_cast<TPVOfficeButton *>(p.control(control));
    QVERIFY(button->keyboardActivatable());
    // TabFocus means that Tab reaches the button but a mouse click does not pull the focus to it,
    // so clicking leaves the focus where the user was working.
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    QSignalSpy clicks(button, &TPVOfficeButton::clicked);
    accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 1);
}

// A text editor usually takes Tab as a character. In the read-only remarks it has to move the
// focus on, so both are checked: the focus is gone and no tab was written.
void TestPagesAccessible::readOnlyMemoPassesTab() {
    Pages p;
    p.window.activateWindow();
    // QApplication::focusWidget() is set just for the active window, so the focus checks have to
    // wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    p.period->DBMemo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.period->DBMemo1, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != p.period->DBMemo1);
    QVERIFY(!p.period->DBMemo1->toPlainText().contains(u'\t'));
}

void TestPagesAccessible::layoutMenuInTheTree() {
    Pages p;
    // The popup is looked for below its button rather than below the window, since the button is
    // what opens it.
    QVERIFY(inAccessibleTree(p.period->PVOfficeButton3, p.period->PopupMenu1));
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(p.period->PopupMenu1);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QStringList items;
    for (int i = 0; i < menu->childCount(); ++i)
        items << menu->child(i)->text(QAccessible::Name);
    QCOMPARE(items, (QStringList{u"Standard (Hochformat)"_s, u"mit Bemerkungen (Querformat)"_s}));
    // The first layout is the one chosen at the start.
    QVERIFY(menu->child(0)->state().checked);
}

void TestPagesAccessible::fromTheGridToTheRemarks_data() {
    QTest::addColumn<bool>("forward");
    QTest::newRow("Shift+Tab from the remarks") << false;
    QTest::newRow("the chain from the grid") << true;
}

// Between the grid and the remarks there is nothing for the keyboard to stop at.
void TestPagesAccessible::fromTheGridToTheRemarks() {
    QFETCH(bool, forward);
    Pages p;
    p.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    if (!forward) {
        p.period->DBMemo1->setFocus(Qt::TabFocusReason);
        // Shift+Tab arrives in Qt as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(p.period->DBMemo1, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), p.period->PVDBGrid1);
        return;
    }
    // Forwards the focus chain is walked instead of pressing Tab, because Tab inside the grid
    // moves through its columns first. The chain is a ring through the window, so the loop ends at
    // the remarks. Visible, enabled widgets that accept Tab are collected by class name, which
    // makes a failure say what is in the way.
    QStringList stops;
    for (QWidget *w = p.period->PVDBGrid1->nextInFocusChain(); w != p.period->DBMemo1;
         w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() & Qt::TabFocus)
            stops << QString::fromLatin1(w->metaObject()->className());
    QCOMPARE(stops, QStringList());
    // What holds both is named after its tab.
    QCOMPARE(accessible(p.period->PVDBGrid1)->parent()->text(QAccessible::Name),
             u"Zeitraumübersicht"_s);
    QCOMPARE(accessible(p.period->DBMemo1)->parent()->text(QAccessible::Name),
             u"Zeitraumübersicht"_s);
    QCOMPARE(accessible(p.settlement)->text(QAccessible::Name), u"Abrechnungsübersicht"_s);
}

QTEST_MAIN(TestPagesAccessible)
#include "tst_pagesaccessible.moc"
