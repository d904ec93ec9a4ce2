/*
 * Translates the live state of a panel into Qt's accessibility interface. Role, states, name and
 * actions are worked out from the panel at each query, so nothing is cached and nothing needs
 * updating when the panel changes. A press request is queued to the panel's click(). The child
 * methods append the panel's menus to the widget children and must agree on that numbering.
 */
#include "widgets/PVOfficeButtonAccessible.h"

#include "widgets/PVOfficeButton.h"

#include <QMenu>
#include <QMetaObject>

using namespace Qt::StringLiterals;

// The role given to the base class never shows, because role() is overridden.
TPVOfficeButtonAccessible::TPVOfficeButtonAccessible(TPVOfficeButton *panel)
    : QAccessibleWidget(panel, QAccessible::Grouping) {}

// The cast holds because the constructor accepts nothing but a TPVOfficeButton.
TPVOfficeButton *TPVOfficeButtonAccessible::panel() const {
    return static_cast<TPVOfficeButton *>(widget());
}

// Navigation entries and tabs offer the press action even while clicked() has no receiver; an
// Automatic panel needs one.
bool TPVOfficeButtonAccessible::pressable() const {
    return panel()->hasClickHandler() || panel()->accessibleKind() != TPVAccessibleKind::Automatic;
}

QAccessible::Role TPVOfficeButtonAccessible::role() const {
    switch (panel()->accessibleKind()) {
    case TPVAccessibleKind::PageTab:
        return QAccessible::PageTab;
    case TPVAccessibleKind::GroupEntry:
        return QAccessible::Button;
    case TPVAccessibleKind::Automatic:
        break;
    }
    return panel()->hasClickHandler() ? QAccessible::Button : QAccessible::Grouping;
}

QAccessible::State TPVOfficeButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    switch (panel()->accessibleKind()) {
    case TPVAccessibleKind::GroupEntry:
        state.checkable = true;
        state.checked = panel()->Active();
        break;
    case TPVAccessibleKind::PageTab:
        state.selectable = true;
        state.selected = panel()->Active();
        break;
    case TPVAccessibleKind::Automatic:
        break;
    }
    return state;
}

QString TPVOfficeButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name: {
        if (!panel()->accessibleName().isEmpty())
            return panel()->accessibleName();
        // The navigation entries lead with blanks that make room for their icon.
        const QString caption = panel()->Caption().trimmed();
        return caption.isEmpty() ? panel()->toolTip() : caption;
    }
    case QAccessible::Description: {
        // The hint of an icon button is already its name; saying it twice helps no one.
        const QString description = QAccessibleWidget::text(t);
        return description == text(QAccessible::Name) ? QString() : description;
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList TPVOfficeButtonAccessible::actionNames() const {
    QStringList names;
    if (pressable())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void TPVOfficeButtonAccessible::doAction(const QString &actionName) {
    // Other actions, such as setting the focus, belong to the base class.
    if (actionName != pressAction() || !pressable()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // The panel is the receiver of the queued call, so Qt drops the call if the panel is destroyed
    // first. click() tests the enabled flag when it runs, not when the press was requested.
    QMetaObject::invokeMethod(panel(), &TPVOfficeButton::click, Qt::QueuedConnection);
}

QStringList TPVOfficeButtonAccessible::keyBindingsForAction(const QString &actionName) const {
    // The key is reported only under the condition in which keyPressEvent() reacts to it.
    if (actionName == pressAction() && pressable() && panel()->keyboardActivatable())
        return {u"Space"_s};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

// Direct children only: menus of nested panels and submenus belong to their own owners.
QList<QMenu *> TPVOfficeButtonAccessible::menus() const {
    return panel()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
}

int TPVOfficeButtonAccessible::childCount() const {
    return QAccessibleWidget::childCount() + int(menus().size());
}

// Widget children come first, then the menus. With two widgets and one menu, index 2 gives the
// menu and index 3 gives null.
QAccessibleInterface *TPVOfficeButtonAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets)
        return QAccessibleWidget::child(index);
    const QList<QMenu *> owned = menus();
    return index - widgets < owned.size()
               ? QAccessible::queryAccessibleInterface(owned.at(index - widgets))
               : nullptr;
}

// Inverse of child(): in the same example the menu is at 0 in menus() and gets index 2. A null or
// foreign child gives -1.
int TPVOfficeButtonAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (const int index = QAccessibleWidget::indexOfChild(child); index >= 0)
        return index;
    const auto *menu = child ? qobject_cast<QMenu *>(child->object()) : nullptr;
    const int at = menu ? int(menus().indexOf(menu)) : -1;
    return at < 0 ? -1 : QAccessibleWidget::childCount() + at;
}
