/*
 * Gives combo boxes an accessible interface that also offers the current entry as value and text.
 * Qt calls the installed factory when it needs an interface for an object, and the factory builds
 * a ChooserAccessible for a QComboBox. That object keeps no copy of the entry but asks the widget
 * on each call, and it falls back on QAccessibleWidget for what it does not change.
 */
#include "views/ChooserAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

// The current entry is also offered as read-only text: through AT-SPI a drop-down list has no
// other way to tell its value.
class ChooserAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChooserAccessible(QComboBox *chooser)
        : QAccessibleWidget(chooser, QAccessible::ComboBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        // Qt finds the text interface only through this call. The cast must come before the change
        // to void *, because the second base class has its own address within the object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString current = chooser()->currentText();
        // An end that is negative or too large means the end of the text: for "Mai", text(1, -1)
        // gives "ai" and text(3, 9) gives an empty string.
        if (endOffset < 0 || endOffset > current.size())
            endOffset = int(current.size());
        return startOffset < 0 || startOffset >= endOffset
                   ? QString()
                   : current.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(chooser()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }

    // The list of the drop-down, as in Qt's own interface.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(chooser()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && child->object() == chooser()->view() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return chooser()->currentText();
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name) {
            // A label "Monat:" gives the name "Monat". The colon goes before the test for empty,
            // so a lone ":" also falls back to the current entry.
            if (text.endsWith(u':'))
                text.chop(1);
            if (text.isEmpty())
                text = chooser()->currentText();
        }
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = chooser()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override {
        // Both actions of our own do the same: they close the list if it is open and open it
        // otherwise. Other names go to the base class.
        if (actionName != showMenuAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (chooser()->view()->isVisible())
            chooser()->hidePopup();
        else
            chooser()->showPopup();
    }

private:
    // The cast needs no check, since the constructor accepts nothing but a QComboBox.
    QComboBox *chooser() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *chooserFactory(const QString &className, QObject *object) {
    // Qt asks for the object's own class first and then for its base classes in turn, so a
    // subclass is caught once the search reaches QComboBox. Null lets the search go on.
    if (className != QLatin1StringView(QComboBox::staticMetaObject.className()))
        return nullptr;
    // Decided by class alone: the interface is made once and kept, often before a name is set.
    auto *chooser = qobject_cast<QComboBox *>(object);
    return chooser ? new ChooserAccessible(chooser) : nullptr;
}

} // namespace

void installChooserAccessibleFactory() {
    // The initialiser of a static runs on the first call only, so later calls do not reach
    // installFactory.
    static const bool installed = [] {
        QAccessible::installFactory(&chooserFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
