// stundix-newdb FOLDER: prepares an empty database FOLDER/sdx.mdb for Stundix Light.

#include "rules/Clock.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    const QString usage = u"Aufruf: stundix-newdb ORDNER  (legt ORDNER/sdx.mdb an)"_s;
    // Asked for, the usage is an answer; otherwise it tells of a wrong call.
    if (arguments.size() == 2 && (arguments[1] == u"--help"_s || arguments[1] == u"-h"_s)) {
        QTextStream(stdout) << usage << Qt::endl;
        return 0;
    }
    if (arguments.size() != 2 || arguments[1].startsWith(u'-')) {
        err << usage << Qt::endl;
        return 2;
    }
    try {
        Schema::createDatabase(arguments[1], systemClock()().date().year());
    } catch (const EDatabaseError &error) {
        err << u"stundix-newdb: "_s << error.message().replace(u'\n', u' ') << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << Schema::databaseFile(arguments[1]) << Qt::endl;
    return 0;
}
