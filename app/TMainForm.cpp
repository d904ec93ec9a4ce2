#include "app/TMainForm.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(u"Stundix Light"_s);
    setMinimumSize(800, 600);
    auto *label = new QLabel(u"Stundix Light"_s, this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
}
