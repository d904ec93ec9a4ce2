#include "widgets/TitleWidth.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

using namespace Qt::StringLiterals;

void fitWidthToTitle(QMessageBox &box) {
    // The title bar shows the program's name after the box's own title.
    const QString shown = box.windowTitle() + u" — "_s + QGuiApplication::applicationDisplayName();
    // Window managers draw their titles larger than the program's 8-point text.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
    const QFontMetrics metrics(font);
    // Icon, close, maximise and minimise buttons, and the margins around the text.
    const int width = metrics.horizontalAdvance(shown) + 5 * metrics.height() + 40;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}
