#pragma once

// What assistive technology learns of a TPVOfficeButton. A panel with a click handler is a push
// button (or a page tab, by its accessibleKind) whose press action clicks it; any other panel is
// a grouping. The name is the widget's accessibleName when set, else the caption without its
// leading and trailing blanks, else the hint (toolTip), which names the icon buttons.

#include <QAccessibleWidget>

class QMenu;
class TPVOfficeButton;

class TPVOfficeButtonAccessible : public QAccessibleWidget {
public:
    explicit TPVOfficeButtonAccessible(TPVOfficeButton *panel);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    // The press runs once control is back in the event loop, so a handler that opens a modal
    // box does not hold up the assistive technology that asked for it.
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // The panel's child widgets, then the menus it owns (a button's popup menu), which Qt leaves
    // out of the tree.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    TPVOfficeButton *panel() const;
    bool pressable() const;
    QList<QMenu *> menus() const;
};
