/*
 * Drives four editor dialogs through Qt's accessibility interfaces and simulated key presses,
 * checking roles, names, Tab order, and what Escape and Return do to the window and the database.
 * Each test builds its own EditorFixture, so stored rows and widget state do not carry over
 * between data rows. Data rows carry a dialog as an int or a control as a string; open() turns the
 * first into a shown window, control() the second into a widget. Tests that send keys wait for the
 * window to become active first, because keyboard focus depends on it.
 */
#include "../AccessibleTree.h"
#include "EditorFixture.h"
#include "editors/TDBLookupComboBox.h"
#include "views/TDBMemo.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Travels through the data tables as a plain int, so it needs no metatype registration; the tests
// cast it back with Dialog(dialog) before calling open().
enum Dialog { Entry, NewCategory, CategoryList, Surcharges };

// Brings up the chosen dialog inside the caller's fixture and returns it. The window belongs to
// the fixture, so the pointer is good only as long as f lives.
TEditorWindow *open(EditorFixture &f, Dialog dialog) {
    switch (dialog) {
    case Entry:
        f.form.addEntry();
        // A length, so a save asks nothing.
        f.setTimes(QTime(8, 0), QTime(12, 0));
        return &f.form;
    // Here the main window is passed as the opener; keyboardOpensNewCategory covers the other
    // route, from the entry form.
    case NewCategory:
        f.form8.open(&f.mainWindow);
        return &f.form8;
    case CategoryList:
        f.form9.open();
        return &f.form9;
    case Surcharges:
        f.wtaForm.open();
        return &f.wtaForm;
    }
    // Reached only by an int that matches no enumerator, since the switch handles all four.
    return nullptr;
}

// Every named control of the four dialogs.
QWidget *control(EditorFixture &f, const QString &name) {
    // Built anew on each call because the pointers belong to the fixture passed in; a table kept
    // between calls would point into a destroyed one. Member names such as DBEdit1 occur in
    // several dialogs, so all but the entry form's controls carry a prefix.
    QHash<QString, QWidget *> controls;
    controls.insert(u"DateTimePicker1"_s, f.form.DateTimePicker1);
    controls.insert(u"DateTimePicker2"_s, f.form.DateTimePicker2);
    controls.insert(u"DateTimePicker3"_s, f.form.DateTimePicker3);
    controls.insert(u"DBEdit1"_s, f.form.DBEdit1);
    controls.insert(u"Label8"_s, f.form.Label8);
    controls.insert(u"DBLookupComboBox1"_s, f.form.DBLookupComboBox1);
    controls.insert(u"SpeedButton6"_s, f.form.SpeedButton6);
    controls.insert(u"DBMemo1"_s, f.form.DBMemo1);
    controls.insert(u"PVOfficeButton1"_s, f.form.PVOfficeButton1);
    controls.insert(u"PVOfficeButton88"_s, f.form.PVOfficeButton88);
    controls.insert(u"Form8.DBEdit1"_s, f.form8.DBEdit1);
    controls.insert(u"Form8.DBEdit2"_s, f.form8.DBEdit2);
    controls.insert(u"Form8.PVOfficeButton1"_s, f.form8.PVOfficeButton1);
    controls.insert(u"Form8.PVOfficeButton88"_s, f.form8.PVOfficeButton88);
    controls.insert(u"Form9.PVDBGrid1"_s, f.form9.PVDBGrid1);
    controls.insert(u"Form9.PVOfficeButton2"_s, f.form9.PVOfficeButton2);
    controls.insert(u"Form9.PVOfficeButton3"_s, f.form9.PVOfficeButton3);
    controls.insert(u"Form9.DeleteButton"_s, f.form9.DeleteButton);
    controls.insert(u"Form9.PVOfficeButton88"_s, f.form9.PVOfficeButton88);
    // Names count from 1 and the array from 0: DBEdits[0] is WTA.DBEdit1 and DBEdits[6] is
    // WTA.DBEdit7.
    for (int i = 0; i < 7; ++i)
        controls.insert(u"WTA.DBEdit%1"_s.arg(i + 1), f.wtaForm.DBEdits[size_t(i)]);
    controls.insert(u"WTA.PVOfficeButton1"_s, f.wtaForm.PVOfficeButton1);
    controls.insert(u"WTA.PVOfficeButton88"_s, f.wtaForm.PVOfficeButton88);
    // An unknown name yields nullptr. Only controls() checks for that, so a name used in another
    // test's data must have an entry above.
    return controls.value(name);
}

// Finds the dialog from the prefix used in control(); a name without a known prefix counts as the
// entry form's. A new prefix has to be added in both functions.
QWidget *window(EditorFixture &f, const QString &name) {
    if (name.startsWith(u"Form8."_s))
        return &f.form8;
    if (name.startsWith(u"Form9."_s))
        return &f.form9;
    if (name.startsWith(u"WTA."_s))
        return &f.wtaForm;
    return &f.form;
}

} // namespace

// Lets the role be a test data column: addColumn and QFETCH need a type known to Qt's metatype
// system.
Q_DECLARE_METATYPE(QAccessible::Role)

class TestEditorsAccessible : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: X_data() fills the table, then X() runs once per row. A renamed
    // test must take its _data slot along, or it runs without its rows.
    void dialogRoles_data();
    void dialogRoles();
    void controls_data();
    void controls();
    void tabOrder_data();
    void tabOrder();
    void escapeCancels_data();
    void escapeCancels();
    void enterSaves_data();
    void enterSaves();
    void keyboardOpensNewCategory();
    void nothingHiddenIsReachable_data();
    void nothingHiddenIsReachable();
    void categoryChooserNamesOnly_data();
    void categoryChooserNamesOnly();
    void activeCellsAreNamed();
};

// Also supplies the rows for nothingHiddenIsReachable, so a dialog added here is covered by both
// tests.
void TestEditorsAccessible::dialogRoles_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("name");
    QTest::newRow("entry") << int(Entry) << u"Neuer Eintrag"_s;
    QTest::newRow("new category") << int(NewCategory) << u"Neue Kategorie"_s;
    QTest::newRow("category list") << int(CategoryList) << u"Kategorien"_s;
    QTest::newRow("surcharges") << int(Surcharges) << u"Aufschläge"_s;
}

void TestEditorsAccessible::dialogRoles() {
    QFETCH(int, dialog);
    QFETCH(QString, name);
    EditorFixture f;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(open(f, Dialog(dialog)));
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), name);
    QVERIFY(!window->state().invisible);
}

void TestEditorsAccessible::controls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");

    // The control's name doubles as the row's tag, so a failure shows which control it concerns.
    // Names must therefore stay distinct to be told apart.
    const auto row = [](const QString &control, QAccessible::Role role, const QString &name,
                        bool focusable = true) {
        QTest::newRow(qPrintable(control)) << control << role << name << focusable;
    };
    row(u"DateTimePicker1"_s, QAccessible::SpinBox, u"Datum"_s);
    row(u"DateTimePicker2"_s, QAccessible::SpinBox, u"Von"_s);
    row(u"DateTimePicker3"_s, QAccessible::SpinBox, u"Bis"_s);
    row(u"DBEdit1"_s, QAccessible::EditableText, u"Aufschlag"_s);
    // The text is 00:00 because controls() does not call open(), which would set the times to 8:00
    // and 12:00. The label is also the one control here expected not to take focus.
    row(u"Label8"_s, QAccessible::StaticText, u"00:00"_s, false);
    row(u"DBLookupComboBox1"_s, QAccessible::ComboBox, u"Kategorie"_s);
    row(u"SpeedButton6"_s, QAccessible::Button, u"Neue Kategorie"_s);
    row(u"DBMemo1"_s, QAccessible::EditableText, u"Bemerkungen"_s);
    row(u"PVOfficeButton1"_s, QAccessible::Button, u"Speichern"_s);
    row(u"PVOfficeButton88"_s, QAccessible::Button, u"Abbrechen"_s);
    row(u"Form8.DBEdit1"_s, QAccessible::EditableText, u"Bezeichnung"_s);
    row(u"Form8.DBEdit2"_s, QAccessible::EditableText, u"Aufschlag"_s);
    row(u"Form8.PVOfficeButton1"_s, QAccessible::Button, u"Speichern"_s);
    row(u"Form8.PVOfficeButton88"_s, QAccessible::Button, u"Abbrechen"_s);
    row(u"Form9.PVDBGrid1"_s, QAccessible::Table, u"Kategorien"_s);
    row(u"Form9.PVOfficeButton2"_s, QAccessible::Button, u"Hinzufügen"_s);
    row(u"Form9.PVOfficeButton3"_s, QAccessible::Button, u"deaktivieren"_s);
    row(u"Form9.DeleteButton"_s, QAccessible::Button, u"Löschen"_s);
    row(u"Form9.PVOfficeButton88"_s, QAccessible::Button, u"Schließen"_s);
    // Order matters: days[i] is matched with WTA.DBEdit(i+1), so field 1 must announce Montag and
    // field 7 Sonntag.
    const QStringList days{u"Montag"_s,  u"Dienstag"_s, u"Mittwoch"_s, u"Donnerstag"_s,
                           u"Freitag"_s, u"Samstag"_s,  u"Sonntag"_s};
    for (int i = 0; i < 7; ++i)
        row(u"WTA.DBEdit%1"_s.arg(i + 1), QAccessible::EditableText, days[i]);
    row(u"WTA.PVOfficeButton1"_s, QAccessible::Button, u"Speichern"_s);
    row(u"WTA.PVOfficeButton88"_s, QAccessible::Button, u"Abbrechen"_s);
}

// Queries the widgets straight from the fixture, without opening a dialog. Being in the window's
// accessible tree is checked separately, since an interface can be queried for a widget that a
// screen reader walking the tree would not meet.
void TestEditorsAccessible::controls() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    EditorFixture f;
    // The fetched string named control hides the helper function, so the call needs the leading
    // colons.
    QWidget *widget = ::control(f, control);
    QVERIFY(widget);
    QVERIFY(inAccessibleTree(window(f, control), widget));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // The state flag is a bit-field, while QCOMPARE wants two operands of the same type; hence the
    // cast to bool.
    QCOMPARE(bool(accessible->state().focusable), focusable);
}

void TestEditorsAccessible::tabOrder_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QStringList>("order");

    // The fields in their designed order, then the commands; then round again.
    QTest::newRow("entry") << int(Entry)
                           << QStringList{u"DateTimePicker1"_s,  u"DateTimePicker2"_s,
                                          u"DateTimePicker3"_s,  u"DBEdit1"_s,
                                          u"DBMemo1"_s,          u"DBLookupComboBox1"_s,
                                          u"SpeedButton6"_s,     u"PVOfficeButton1"_s,
                                          u"PVOfficeButton88"_s, u"DateTimePicker1"_s};
    QTest::newRow("new category") << int(NewCategory)
                                  << QStringList{u"Form8.DBEdit1"_s, u"Form8.DBEdit2"_s,
                                                 u"Form8.PVOfficeButton1"_s,
                                                 u"Form8.PVOfficeButton88"_s, u"Form8.DBEdit1"_s};
    // The seven day fields, the two buttons, then the first field again: ten names, the last
    // proving that Tab wraps.
    QStringList surcharges;
    for (int i = 1; i <= 7; ++i)
        surcharges << u"WTA.DBEdit%1"_s.arg(i);
    surcharges << u"WTA.PVOfficeButton1"_s << u"WTA.PVOfficeButton88"_s << u"WTA.DBEdit1"_s;
    QTest::newRow("surcharges") << int(Surcharges) << surcharges;
    QTest::newRow("category list")
        << int(CategoryList)
        << QStringList{u"Form9.PVOfficeButton2"_s, u"Form9.PVOfficeButton3"_s,
                       u"Form9.DeleteButton"_s, u"Form9.PVOfficeButton88"_s, u"Form9.PVDBGrid1"_s};
}

// Starts at the first name in the list and presses Tab once per name, noting which control has
// focus before each press. The whole walk is compared at the end.
void TestEditorsAccessible::tabOrder() {
    QFETCH(int, dialog);
    QFETCH(QStringList, order);
    EditorFixture f;
    TEditorWindow *w = open(f, Dialog(dialog));
    QVERIFY(waitForActiveWindow(w));
    ::control(f, order.first())->setFocus(Qt::TabFocusReason);
    QStringList chain;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        // Stays "?" when focus lands on a widget outside the expected order, so a stray stop shows
        // up in the chain as a mismatch. A first name repeated at the end matches twice but gives
        // the same text.
        QString name = u"?"_s;
        for (const QString &candidate : order)
            if (::control(f, candidate) == focused)
                name = candidate;
        chain << name;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(chain, order);
}

// The entry form gets several rows because the focused widget sees Escape before the dialog does,
// and a date field, line edit, memo and combo box may each treat it differently.
void TestEditorsAccessible::escapeCancels_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("field");
    QTest::newRow("entry, date") << int(Entry) << u"DateTimePicker1"_s;
    QTest::newRow("entry, surcharge") << int(Entry) << u"DBEdit1"_s;
    QTest::newRow("entry, remarks") << int(Entry) << u"DBMemo1"_s;
    QTest::newRow("entry, category") << int(Entry) << u"DBLookupComboBox1"_s;
    QTest::newRow("new category") << int(NewCategory) << u"Form8.DBEdit1"_s;
    QTest::newRow("category list") << int(CategoryList) << u"Form9.PVDBGrid1"_s;
    QTest::newRow("surcharges") << int(Surcharges) << u"WTA.DBEdit7"_s;
}

void TestEditorsAccessible::escapeCancels() {
    QFETCH(int, dialog);
    QFETCH(QString, field);
    EditorFixture f;
    TEditorWindow *w = open(f, Dialog(dialog));
    QVERIFY(waitForActiveWindow(w));
    QWidget *widget = ::control(f, field);
    widget->setFocus(Qt::TabFocusReason);
    // Leaves an unsaved edit behind in line edits, so that Escape has something to discard. Other
    // widgets get Escape without prior typing.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QTest::keyClicks(edit, u"12"_s);
    QTest::keyClick(widget, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(unblocked(&f.mainWindow));
    // All three tables are checked whichever dialog was open: no entries, the fixture's three
    // categories and the untouched surcharge.
    QCOMPARE(f.storedEntries(), 0);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien"_s).toInt(), 3);
    QCOMPARE(f.db.value(u"SELECT WT0 FROM Aufschlaege"_s).toString(), u"0,00"_s);
}

void TestEditorsAccessible::enterSaves_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saved");
    QTest::newRow("entry, date, Return")
        << int(Entry) << u"DateTimePicker1"_s << int(Qt::Key_Return) << true;
    // Return and the keypad's Enter are separate key codes in Qt, so both are tried.
    QTest::newRow("entry, surcharge, Enter")
        << int(Entry) << u"DBEdit1"_s << int(Qt::Key_Enter) << true;
    QTest::newRow("entry, category")
        << int(Entry) << u"DBLookupComboBox1"_s << int(Qt::Key_Return) << true;
    QTest::newRow("entry, remarks take the line break")
        << int(Entry) << u"DBMemo1"_s << int(Qt::Key_Return) << false;
    // Return on the focused cancel button must press that button, not trigger the save: the dialog
    // closes and nothing is stored.
    QTest::newRow("entry, Abbrechen focused")
        << int(Entry) << u"PVOfficeButton88"_s << int(Qt::Key_Return) << false;
    QTest::newRow("new category") << int(NewCategory) << u"Form8.DBEdit2"_s << int(Qt::Key_Return)
                                  << true;
    QTest::newRow("surcharges") << int(Surcharges) << u"WTA.DBEdit7"_s << int(Qt::Key_Return)
                                << true;
}

void TestEditorsAccessible::enterSaves() {
    QFETCH(int, dialog);
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(bool, saved);
    EditorFixture f;
    TEditorWindow *w = open(f, Dialog(dialog));
    QVERIFY(waitForActiveWindow(w));
    QWidget *widget = ::control(f, field);
    widget->setFocus(Qt::TabFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Replaces the present text instead of adding to it; the surcharge check below expects
        // exactly "15", not digits mixed into "0,00".
        edit->selectAll();
        QTest::keyClicks(edit, u"15"_s);
    }
    QTest::keyClick(widget, Qt::Key(key));
    // A saved row closes the window. Of the two unsaved rows, the memo keeps it open (true &&
    // true), while the cancel button closes it (true && false).
    QCOMPARE(w->isVisible(), !saved && field != u"PVOfficeButton88"_s);
    switch (dialog) {
    case Entry:
        QCOMPARE(f.storedEntries(), saved ? 1 : 0);
        if (field == u"DBMemo1"_s)
            QCOMPARE(f.form.DBMemo1->toPlainText(), u"\n"_s);
        break;
    case NewCategory:
        // One more than the three categories that escapeCancels finds after cancelling.
        QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien"_s).toInt(), 4);
        break;
    default:
        // WT0 belongs to Sunday: the row types into WTA.DBEdit7, which is announced as Sonntag.
        QCOMPARE(f.db.value(u"SELECT WT0 FROM Aufschlaege"_s).toString(), u"15"_s);
        break;
    }
}

void TestEditorsAccessible::keyboardOpensNewCategory() {
    EditorFixture f;
    open(f, Entry);
    QVERIFY(waitForActiveWindow(&f.form));
    f.form.SpeedButton6->setFocus(Qt::TabFocusReason);
    // Space activates a focused button, so this goes through the button's own click handling. The
    // opener must then be the entry form rather than the main window.
    QTest::keyClick(f.form.SpeedButton6, Qt::Key_Space);
    QVERIFY(f.form8.isVisible());
    QCOMPARE(f.form8.opener(), &f.form);
}

void TestEditorsAccessible::nothingHiddenIsReachable_data() {
    dialogRoles_data();
}

// What the keyboard or a screen reader can land on is shown and named.
void TestEditorsAccessible::nothingHiddenIsReachable() {
    QFETCH(int, dialog);
    EditorFixture f;
    TEditorWindow *w = open(f, Dialog(dialog));
    QVERIFY(waitForActiveWindow(w));
    // Faults are collected rather than asserted one at a time, so a single run reports them all.
    QStringList faults;
    for (QAccessibleInterface *node : accessibleTree(w)) {
        const QAccessible::State state = node->state();
        // The lists of drop-downs are hidden until opened, and their items with them.
        if (!state.focusable || node->role() == QAccessible::List ||
            node->role() == QAccessible::ListItem)
            continue;
        // Table cells can have an interface without a QObject behind it, so there is no class name
        // to ask for.
        const QString what = QString::fromLatin1(
            node->object() ? node->object()->metaObject()->className() : "cell");
        if (state.invisible)
            faults << what + u" hidden"_s;
        // An empty cell is named by its empty value.
        if (node->text(QAccessible::Name).isEmpty() && node->role() != QAccessible::Cell)
            faults << what + u" unnamed"_s;
    }
    QCOMPARE(faults, QStringList());
    // DBEdit2 must stay out of the Tab order. The walk above would not notice it if it were shown
    // and named.
    QVERIFY(!(f.form.DBEdit2->focusPolicy() & Qt::TabFocus));
}

void TestEditorsAccessible::categoryChooserNamesOnly_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("value");
    // Category 0 marks the case without a choice: the test then starts a new entry instead of
    // storing one.
    QTest::newRow("none chosen") << 0 << QString();
    QTest::newRow("Büro") << 3 << u"Büro"_s;
    QTest::newRow("Nacht") << 5 << u"Nacht"_s;
}

void TestEditorsAccessible::categoryChooserNamesOnly() {
    QFETCH(int, category);
    QFETCH(QString, value);
    EditorFixture f;
    if (category) {
        // The entry is stored first, then refresh() is called before changeEntry() opens it for
        // editing, so the chooser has a stored category to show.
        f.addStored(QDate(2026, 3, 2), QTime(8, 0), QTime(9, 0), u"0,00"_s, category);
        f.refresh();
        f.form.changeEntry();
    } else {
        f.form.addEntry();
    }
    QVERIFY(waitForActiveWindow(&f.form));
    QAccessibleInterface *chooser = QAccessible::queryAccessibleInterface(f.form.DBLookupComboBox1);
    QCOMPARE(chooser->text(QAccessible::Value), value);
    // Through AT-SPI the value travels as the box's text.
    QVERIFY(chooser->textInterface());
    QCOMPARE(chooser->textInterface()->text(0, -1), value);
    QCOMPARE(chooser->textInterface()->characterCount(), value.size());
    // The items are expected to be the same whichever category is chosen. The extra parentheses
    // around the expected list keep its comma from splitting the macro's arguments.
    QStringList items;
    for (QAccessibleInterface *node : accessibleTree(f.form.DBLookupComboBox1))
        if (node->role() == QAccessible::ListItem)
            items << node->text(QAccessible::Name);
    // The two active categories, not their IDs, surcharges or flags.
    QCOMPARE(items, (QStringList{u"Büro"_s, u"Nacht"_s}));
}

void TestEditorsAccessible::activeCellsAreNamed() {
    EditorFixture f;
    f.form9.open();
    QVERIFY(waitForActiveWindow(&f.form9));
    QAccessibleTableInterface *table =
        QAccessible::queryAccessibleInterface(f.form9.PVDBGrid1)->tableInterface();
    QVERIFY(table);
    const QList<bool> ticks{true, true, false}; // Büro, Nacht active; Baustelle not
    // Column 1 holds the tick. Its cells must be named by what they mean, Aktiv, and give the
    // value through the checked state, so row 2 reads as Aktiv, unchecked.
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface *cell = table->cellAt(row, 1);
        QCOMPARE(cell->text(QAccessible::Name), u"Aktiv"_s);
        QVERIFY(cell->state().checkable);
        QCOMPARE(bool(cell->state().checked), ticks[row]);
    }
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, not
// in a header.
QTEST_MAIN(TestEditorsAccessible)
#include "tst_editorsaccessible.moc"
