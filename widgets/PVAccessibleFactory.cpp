#include "widgets/PVAccessibleFactory.h"

#include "widgets/PVDBGrid.h"
#include "widgets/PVDBGridAccessible.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeButtonAccessible.h"

#include <QAccessible>

namespace {

// Qt asks with the class names of the object from the most derived upwards, so subclasses of
// the two widgets are covered as well.
QAccessibleInterface *pvAccessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1StringView(TPVOfficeButton::staticMetaObject.className())) {
        if (auto *panel = qobject_cast<TPVOfficeButton *>(object))
            return new TPVOfficeButtonAccessible(panel);
    } else if (className == QLatin1StringView(TPVDBGrid::staticMetaObject.className())) {
        if (auto *grid = qobject_cast<TPVDBGrid *>(object))
            return new TPVDBGridAccessible(grid);
    }
    return nullptr;
}

} // namespace

void installPVAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&pvAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
