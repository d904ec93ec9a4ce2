#include "app/TApplication.h"

#include "widgets/ErrorBox.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationName(u"Stundix Light"_s);
    setApplicationDisplayName(u"Stundix Light"_s);
    setOrganizationName(u"Morvana-Net"_s);
    // The program ends when its main window closes, not when some dialog is the last one.
    setQuitOnLastWindowClosed(false);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The windows are laid out in pixels for this font.
    setFont(QFont(u"Arial"_s, 8));
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::German), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBox(std::current_exception());
        return true;
    }
}
