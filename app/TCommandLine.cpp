/*
 * Decides from the command line whether the program starts or ends with a text. It declares its
 * own options and Qt's, parses once, and returns an exit code with output, or nothing for a normal
 * start. The order of the checks decides which one wins: a parse error, then help, then version,
 * then stray arguments.
 */
#include "app/TCommandLine.h"

#include "store/TSettings.h"

#include <QDir>

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// QGuiApplication and QApplication take these themselves (with a value or without).
const QStringList qtOptionsWithValue{u"platform"_s,
                                     u"platformpluginpath"_s,
                                     u"platformtheme"_s,
                                     u"plugin"_s,
                                     u"qwindowgeometry"_s,
                                     u"qwindowicon"_s,
                                     u"qwindowtitle"_s,
                                     u"display"_s,
                                     u"geometry"_s,
                                     u"style"_s,
                                     u"stylesheet"_s,
                                     u"session"_s,
                                     u"name"_s,
                                     u"title"_s,
                                     u"qmljsdebugger"_s};
// These take no value; listed among the others, they would swallow the argument that follows.
const QStringList qtFlags{u"reverse"_s, u"widgetcount"_s, u"nograb"_s, u"dograb"_s, u"sync"_s};

} // namespace

std::optional<TCommandLine::Answer> TCommandLine::process(const QStringList &arguments) {
    QCommandLineParser parser;
    // "-platform offscreen" as Qt writes its options; "-h" and "-v" work all the same.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        u"Stundix Light erfasst Arbeitszeiten: Einträge mit Datum, Beginn, Ende, Aufschlag und "
        "Kategorie, Übersichten je Tag, Monat und Jahr, Abrechnungen je Woche, Monat und Jahr.\n"
        "Die Daten liegen in der Datei sdx.mdb; ihren Ordner legt die Einstellung DBPath fest, "
        "sonst gilt der Arbeitsordner und, wenn dort keine ist, der Datenordner des Benutzers:\n"
        "%1"_s.arg(QDir::toNativeSeparators(TSettings::userDataFolder())));
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Zeigt diese Hilfe an."_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"Zeigt die Versionsnummer an."_s);
    parser.addOption(help);
    parser.addOption(version);
    // Qt's options are declared only so that parse() accepts them. The value name makes the parser
    // take the next word as the value, so "offscreen" in "-platform offscreen" does not count as a
    // stray argument.
    for (const QString &name : qtOptionsWithValue) {
        QCommandLineOption option(name, QString(), u"wert"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString &name : qtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString program = u"stundix-light"_s;
    const QString hint = u"Mit „%1 --help“ erfahren Sie, welche Optionen es gibt.\n"_s.arg(program);
    // parse() only records an error, while QCommandLineParser::process() would print it and exit
    // by itself. That lets the caller decide where the text goes.
    if (!parser.parse(arguments))
        return Answer{2, QString(), program + u": "_s + parser.errorText() + u'\n' + hint};
    if (parser.isSet(help))
        return Answer{0, parser.helpText(), QString()};
    if (parser.isSet(version))
        return Answer{0,
                      u"%1 %2\n"_s.arg(QCoreApplication::applicationName(),
                                       QCoreApplication::applicationVersion()),
                      QString()};
    // Checked last, so "--help foo" still prints the help with code 0, while "foo" alone gives
    // code 2 and the hint.
    if (!parser.positionalArguments().isEmpty())
        return Answer{2, QString(),
                      program +
                          u": Das Programm nimmt keine Argumente an: „%1“.\n"_s.arg(
                              parser.positionalArguments().join(u' ')) +
                          hint};
    return std::nullopt;
}
