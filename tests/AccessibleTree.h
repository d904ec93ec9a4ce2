#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>

#include <algorithm>

// What assistive technology can walk to from a window: every interface below the root's, depth
// first, the root's own included. The interfaces belong to Qt's cache; the list only points.
inline QList<QAccessibleInterface *> accessibleTree(QObject *root) {
    QList<QAccessibleInterface *> found;
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(root)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeLast();
        if (!node)
            continue;
        found << node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending << node->child(i);
    }
    return found;
}

// Whether object has an interface reachable from root.
inline bool inAccessibleTree(QObject *root, const QObject *object) {
    const QList<QAccessibleInterface *> tree = accessibleTree(root);
    return std::any_of(tree.cbegin(), tree.cend(),
                       [object](QAccessibleInterface *node) { return node->object() == object; });
}

// The first interface of the tree with this role and name; null if none.
inline QAccessibleInterface *findAccessible(QObject *root, QAccessible::Role role,
                                            const QString &name) {
    for (QAccessibleInterface *node : accessibleTree(root))
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
    return nullptr;
}
