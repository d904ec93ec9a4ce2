/*
 * Tests what a screen reader and the keyboard get from a TPVOfficeButton. The first tests ask
 * QAccessible for the button's interface and compare role, name, state and actions; the later ones
 * send real keys and clicks and look at focus. Each test builds its own Panel, sets the
 * properties, and only then queries or acts, with its rows coming from the _data function of the
 * same name. Tests that depend on keyboard focus call focusWindow() first, because a widget
 * reports focus only while its window is active.
 */
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeButtonAccessible.h"
#include "widgets/PVOfficeScheme.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A panel in a window of its own, with or without a receiver for clicked().
struct Panel {
    explicit Panel(bool handler, TPVAccessibleKind kind = TPVAccessibleKind::Automatic) {
        window.resize(200, 100);
        // Owned by the window as its child, so the raw pointer stays valid for as long as the
        // Panel lives and needs no delete.
        panel = new TPVOfficeButton(&window);
        panel->setGeometry(10, 10, 89, 20);
        panel->setAccessibleKind(kind);
        // The connection is itself a test input: with kind Automatic, role_data expects Grouping
        // without a receiver and Button with one. The lambda keeps this, so a Panel must stay at
        // the address where it was built.
        if (handler)
            QObject::connect(panel, &TPVOfficeButton::clicked, &window, [this] { ++clicks; });
    }

    // QAccessible caches and owns the interface; callers must not delete it, and asking twice for
    // the same panel is fine.
    QAccessibleInterface *accessible() const {
        return QAccessible::queryAccessibleInterface(panel);
    }

    // The window must be exposed before it is activated, as the window system can give the focus
    // only to a mapped window. A failing QVERIFY records the failure but returns only from this
    // helper, so callers check hasFocus() themselves.
    void focusWindow() {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    TPVOfficeButton *panel = nullptr;
    // Counts the signals that reached the handler; stays 0 in a Panel built without one.
    int clicks = 0;
};

} // namespace

// QTest keeps column values in a QVariant, so the enum types used in addColumn and QFETCH are
// declared as metatypes, at global scope and ahead of their first use.
Q_DECLARE_METATYPE(TPVAccessibleKind)
Q_DECLARE_METATYPE(Qt::Key)

class TestPVOfficeButtonAccessible : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order and takes a slot named X_data as the source of
    // rows for X, so the two names have to be changed together.
    void interfaceComesFromTheFactory();
    void role_data();
    void role();
    void name_data();
    void name();
    void groupState_data();
    void groupState();
    void actions_data();
    void actions();
    void pressActionClicks_data();
    void pressActionClicks();

    void focusPolicy_data();
    void focusPolicy();
    void keyboardClicks_data();
    void keyboardClicks();
    void mouseClickLeavesFocus();
    void focusFrame_data();
    void focusFrame();
};

void TestPVOfficeButtonAccessible::interfaceComesFromTheFactory() {
    Panel p(true);
    QAccessibleInterface *accessible = p.accessible();
    QVERIFY(accessible);
    // Qt supplies a general interface for a QWidget that has no factory of its own; the cast tells
    // the two apart.
    QVERIFY(dynamic_cast<TPVOfficeButtonAccessible *>(accessible));
    QCOMPARE(accessible->object(), p.panel);
    QCOMPARE(accessible->parent()->object(), &p.window);
    QVERIFY(accessible->actionInterface());
}

void TestPVOfficeButtonAccessible::role_data() {
    QTest::addColumn<bool>("handler");
    QTest::addColumn<TPVAccessibleKind>("kind");
    QTest::addColumn<QAccessible::Role>("role");

    // Same kind as the next row; the missing receiver alone turns the expected role from Button
    // into Grouping.
    QTest::newRow("background panel")
        << false << TPVAccessibleKind::Automatic << QAccessible::Grouping;
    QTest::newRow("command button") << true << TPVAccessibleKind::Automatic << QAccessible::Button;
    // A GroupEntry keeps the role of a button; what sets it apart is its checkable state, see
    // groupState_data().
    QTest::newRow("navigation entry")
        << true << TPVAccessibleKind::GroupEntry << QAccessible::Button;
    QTest::newRow("view tab") << true << TPVAccessibleKind::PageTab << QAccessible::PageTab;
}

void TestPVOfficeButtonAccessible::role() {
    QFETCH(bool, handler);
    QFETCH(TPVAccessibleKind, kind);
    QFETCH(QAccessible::Role, role);

    Panel p(handler, kind);
    // Checked ahead of the role, so that a failure shows whether the connection went unnoticed or
    // the role was chosen wrongly.
    QCOMPARE(p.panel->hasClickHandler(), handler);
    QCOMPARE(p.accessible()->role(), role);
}

// The rows fix an order of preference: the accessible name set on the widget, then the caption
// without its outer blanks, then the hint. The hint becomes the description only when it has not
// served as the name.
void TestPVOfficeButtonAccessible::name_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("command button")
        << u"Speichern"_s << QString() << QString() << u"Speichern"_s << QString();
    QTest::newRow("navigation entry without its leading blanks")
        << u"          Programm beenden"_s << QString() << QString() << u"Programm beenden"_s
        << QString();
    QTest::newRow("caption bar") << u" Neue Kategorie:"_s << QString() << QString()
                                 << u"Neue Kategorie:"_s << QString();
    // The hint is used up as the name, so the description stays empty; otherwise a reader would
    // speak the same words twice.
    QTest::newRow("icon button by its hint, said once")
        << QString() << u"Aktualisieren"_s << QString() << u"Aktualisieren"_s << QString();
    // Three blanks trim to an empty text, and the choice moves on to the hint as it does for a
    // missing caption.
    QTest::newRow("blank caption counts as none")
        << u"   "_s << u"Drucken"_s << QString() << u"Drucken"_s << QString();
    QTest::newRow("hint beside a caption describes it")
        << u"X"_s << u"Fenster schließen"_s << QString() << u"X"_s << u"Fenster schließen"_s;
    QTest::newRow("window's own name wins")
        << u"X"_s << QString() << u"Schließen"_s << u"Schließen"_s << QString();
    QTest::newRow("nothing to go by")
        << QString() << QString() << QString() << QString() << QString();
}

void TestPVOfficeButtonAccessible::name() {
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, accessibleName);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Panel p(true);
    p.panel->setCaption(caption);
    p.panel->setToolTip(hint);
    p.panel->setAccessibleName(accessibleName);
    QCOMPARE(p.accessible()->text(QAccessible::Name), name);
    QCOMPARE(p.accessible()->text(QAccessible::Description), description);
}

// One active flag shows up in different state bits by kind: checked for a GroupEntry, selected for
// a PageTab, and neither for Automatic, where it is only a look. The checkable and selectable bits
// depend on the kind alone, so they stay set when active is false.
void TestPVOfficeButtonAccessible::groupState_data() {
    QTest::addColumn<TPVAccessibleKind>("kind");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("selected");

    QTest::newRow("command button, active look")
        << TPVAccessibleKind::Automatic << true << false << false << false << false;
    QTest::newRow("chosen navigation entry")
        << TPVAccessibleKind::GroupEntry << true << true << true << false << false;
    QTest::newRow("other navigation entry")
        << TPVAccessibleKind::GroupEntry << false << true << false << false << false;
    QTest::newRow("chosen view tab")
        << TPVAccessibleKind::PageTab << true << false << false << true << true;
    QTest::newRow("other view tab")
        << TPVAccessibleKind::PageTab << false << false << false << true << false;
}

void TestPVOfficeButtonAccessible::groupState() {
    QFETCH(TPVAccessibleKind, kind);
    QFETCH(bool, active);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(bool, selectable);
    QFETCH(bool, selected);

    Panel p(true, kind);
    p.panel->setActive(active);
    const QAccessible::State state = p.accessible()->state();
    // The state members are one-bit fields of an integer type; the casts give both sides of
    // QCOMPARE the type bool.
    QCOMPARE(bool(state.checkable), checkable);
    QCOMPARE(bool(state.checked), checked);
    QCOMPARE(bool(state.selectable), selectable);
    QCOMPARE(bool(state.selected), selected);
    // None of these panels was opted in to the keyboard, so being checked or selected must not
    // make them focusable.
    QCOMPARE(bool(state.focusable), false);
}

void TestPVOfficeButtonAccessible::actions_data() {
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("pressKeys");

    const QString press = QAccessibleActionInterface::pressAction();
    const QString focus = QAccessibleActionInterface::setFocusAction();
    // A grouping still has to return an action interface, since actions() uses the pointer
    // unchecked; its list of names is simply empty.
    QTest::newRow("grouping") << false << false << QStringList() << QStringList();
    QTest::newRow("button") << true << false << QStringList{press} << QStringList();
    // Opting in adds the focus action and the key binding together. The lists are compared in
    // order, so press has to come first.
    QTest::newRow("keyboard button")
        << true << true << QStringList{press, focus} << QStringList{u"Space"_s};
}

void TestPVOfficeButtonAccessible::actions() {
    QFETCH(bool, handler);
    QFETCH(bool, keyboard);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, pressKeys);

    Panel p(handler);
    p.panel->setKeyboardActivatable(keyboard);
    QAccessibleActionInterface *action = p.accessible()->actionInterface();
    QCOMPARE(action->actionNames(), actions);
    QCOMPARE(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()), pressKeys);
}

void TestPVOfficeButtonAccessible::pressActionClicks_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");

    QTest::newRow("enabled") << true << 1;
    QTest::newRow("disabled") << false << 0;
}

// The action of a disabled button must be dropped without a click, even after the event loop has
// run.
void TestPVOfficeButtonAccessible::pressActionClicks() {
    QFETCH(bool, enabled);
    QFETCH(int, clicks);

    Panel p(true);
    p.panel->setEnabled(enabled);
    QSignalSpy spy(p.panel, &TPVOfficeButton::clicked);
    p.accessible()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press waits for the event loop.
    QCOMPARE(p.clicks, 0);
    // Runs the queued press. With the check for 0 before it, an enabled button goes from 0 to 1
    // here, which a click sent straight from doAction() would fail.
    QCoreApplication::processEvents();
    QCOMPARE(p.clicks, clicks);
    // The handler and the spy have to agree, which ties the count to the signal itself.
    QCOMPARE(spy.count(), clicks);
}

void TestPVOfficeButtonAccessible::focusPolicy_data() {
    // The calls to setKeyboardActivatable() in order; an empty list leaves the panel as it was
    // constructed.
    QTest::addColumn<QList<bool>>("settings");
    QTest::addColumn<Qt::FocusPolicy>("policy");

    QTest::newRow("new panel") << QList<bool>() << Qt::NoFocus;
    // TabFocus takes the focus by Tab but not by a click, which mouseClickLeavesFocus() relies on.
    QTest::newRow("opted in") << QList<bool>{true} << Qt::TabFocus;
    QTest::newRow("opted in and out again") << QList<bool>{true, false} << Qt::NoFocus;
}

void TestPVOfficeButtonAccessible::focusPolicy() {
    QFETCH(QList<bool>, settings);
    QFETCH(Qt::FocusPolicy, policy);

    Panel p(true);
    for (bool on : settings)
        p.panel->setKeyboardActivatable(on);
    QCOMPARE(p.panel->focusPolicy(), policy);
    // The accessible state has to follow the policy, or a reader would offer a focus the panel
    // does not take.
    QCOMPARE(bool(p.accessible()->state().focusable), policy != Qt::NoFocus);
}

void TestPVOfficeButtonAccessible::keyboardClicks_data() {
    QTest::addColumn<bool>("activatable");
    QTest::addColumn<bool>("focusOnField");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");

    QTest::newRow("space") << true << false << Qt::Key_Space << Qt::KeyboardModifiers() << 1;
    QTest::newRow("return") << true << false << Qt::Key_Return << Qt::KeyboardModifiers() << 1;
    // The keypad's Enter arrives with KeypadModifier set, so a test for "no modifiers at all"
    // would wrongly refuse it; Control in the row for ctrl+return does rule the click out.
    QTest::newRow("keypad enter") << true << false << Qt::Key_Enter
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("escape") << true << false << Qt::Key_Escape << Qt::KeyboardModifiers() << 0;
    QTest::newRow("ctrl+return") << true << false << Qt::Key_Return
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("panel not opted in")
        << false << false << Qt::Key_Space << Qt::KeyboardModifiers() << 0;
    // A QLineEdit lets Return travel on to its parent, so the panel sees the key without having
    // the focus and must not take it for its own.
    QTest::newRow("return left over by a field on the panel")
        << true << true << Qt::Key_Return << Qt::KeyboardModifiers() << 0;
}

void TestPVOfficeButtonAccessible::keyboardClicks() {
    QFETCH(bool, activatable);
    QFETCH(bool, focusOnField);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);

    Panel p(true);
    // A child of the panel, not of the window: unhandled keys go up to the parent, which is the
    // path the last row tests. It is created before the window is shown, because a child added
    // later would stay hidden and could not take the focus.
    auto *field = new QLineEdit(p.panel);
    field->setGeometry(2, 2, 30, 16);
    p.panel->setKeyboardActivatable(activatable);
    p.focusWindow();
    QWidget *target = focusOnField ? static_cast<QWidget *>(field) : p.panel;
    target->setFocus(Qt::TabFocusReason);
    // Focus may arrive only after some events, so this polls instead of checking once.
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, key, modifiers);
    // No processEvents() is needed here, unlike in pressActionClicks(): a key clicks before
    // keyClick() returns.
    QCOMPARE(p.clicks, clicks);
}

void TestPVOfficeButtonAccessible::mouseClickLeavesFocus() {
    Panel p(true);
    auto *field = new QLineEdit(&p.window);
    // Below the panel, which ends at y = 29, so the click at (40, 10) in the panel's own
    // coordinates cannot hit the field.
    field->setGeometry(10, 50, 80, 20);
    p.panel->setKeyboardActivatable(true);
    p.focusWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    QTest::mouseClick(p.panel, Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(p.clicks, 1);
    QCOMPARE(QApplication::focusWidget(), field);

    // Tab reaches the panel from the field.
    QTest::keyClick(field, Qt::Key_Tab);
    // The panel was created before the field, so Tab from the field, the last in the chain, wraps
    // round to it.
    QTRY_COMPARE(QApplication::focusWidget(), p.panel);
}

void TestPVOfficeButtonAccessible::focusFrame_data() {
    QTest::addColumn<bool>("activatable");
    QTest::addColumn<bool>("frameShows");

    QTest::newRow("keyboard panel with the focus") << true << true;
    // setFocus() gives the focus to any widget; a panel not opted in must still look the same.
    QTest::newRow("panel not opted in") << false << false;
}

void TestPVOfficeButtonAccessible::focusFrame() {
    QFETCH(bool, activatable);
    QFETCH(bool, frameShows);

    Panel p(true);
    applyPVOfficeScheme(*p.panel, PVOfficeScheme::CommandButton);
    p.panel->setCaption(u"Speichern"_s);
    p.panel->setKeyboardActivatable(activatable);
    auto *field = new QLineEdit(&p.window);
    field->setGeometry(10, 50, 80, 20);
    p.focusWindow();
    // The focus is parked on the field so that the first picture surely shows the panel without
    // it; a panel focused on showing would make both pictures equal.
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    const QImage before = p.panel->grab().toImage();
    p.panel->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(p.panel->hasFocus());
    const QImage after = p.panel->grab().toImage();
    // Compares whole pictures, so nothing but the focus may change between the two grabs.
    QCOMPARE(before != after, frameShows);
}

// Creates the QApplication that the widgets need; the moc file is included after it because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(TestPVOfficeButtonAccessible)
#include "tst_pvofficebuttonaccessible.moc"
