#include "app/TMainForm.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Stundix Light"_s);
    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
