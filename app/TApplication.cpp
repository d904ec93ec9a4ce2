#include "app/TApplication.h"

#include "app/TLogFile.h"
#include "views/ProgramIcons.h"
#include "widgets/ErrorBox.h"
#include "widgets/UiLog.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setUp(*this);
    // After setUp: the settings' folder depends on the organisation's name.
    mLog = std::make_unique<TLogFile>(TLogFile::defaultPath());
    setApplicationDisplayName(u"Stundix Light"_s);
    // Wayland's application id and the name of the menu entry.
    setDesktopFileName(u"de.morvana_net.StundixLight"_s);
    setWindowIcon(ProgramIcons::programIcon());
#ifndef Q_OS_WIN
    // The desktop's own file dialogs would speak the desktop's language; Qt's speak German.
    setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
    // The program ends when its main window closes, not when some dialog is the last one.
    setQuitOnLastWindowClosed(false);
    // The windows are laid out in pixels for this font.
    setFont(QFont(u"Arial"_s, 8));
}

TApplication::~TApplication() = default;

void TApplication::setUp(QCoreApplication &app) {
    QCoreApplication::setApplicationName(u"Stundix Light"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(STUNDIX_VERSION));
    QCoreApplication::setOrganizationName(u"Morvana-Net"_s);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's translations of the system, or those deployed beside the program (Windows).
    auto *translator = new QTranslator(&app);
    for (const QString &folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + u"/translations"_s}) {
        if (translator->load(QLocale(QLocale::German), u"qtbase"_s, u"_"_s, folder)) {
            QCoreApplication::installTranslator(translator);
            break;
        }
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        qCDebug(lcUi) << "error unhandled in event" << event->type() << "for"
                      << receiver->metaObject()->className();
        // Shown once the event is done with: a box's own event loop inside the delivery of an
        // event would run timers and queued work in the middle of the failed handler.
        QTimer::singleShot(0, this, [error = std::current_exception()] { showErrorBox(error); });
        return true;
    }
}
