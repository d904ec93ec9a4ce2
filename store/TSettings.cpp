#include "store/TSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
std::unique_ptr<QSettings> open(QSettings::Scope scope) {
    return std::make_unique<QSettings>(QSettings::NativeFormat, scope, u"Morvana-Net"_s,
                                       u"Stundix Light"_s);
}
#else
// Settings files are read and written as plain text: Qt's own file format rebuilds any
// "@Variant(…)" value, so a damaged file could make it ask for gigabytes.

// A value is written in double quotes, with backslash escapes for the quote, the backslash,
// control characters and lone surrogates, so that any text comes back exactly as it was given:
// blanks at either end, "=", "#", ";" and line breaks included.
QString quoted(const QString &value) {
    QString text = u"\""_s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool pair =
            c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
        if (c == u'"' || c == u'\\') {
            text += u'\\';
            text += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            text += u"\\x%1"_s.arg(int(c.unicode()), 2, 16, QChar(u'0'));
        } else if (c.isSurrogate() && !pair) {
            text += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
        } else {
            text += c;
            if (pair)
                text += value.at(++i);
        }
    }
    return text + u'"';
}

// A quoted value as quoted() writes it; any other value (a file written by hand or by an
// older version) is taken as it stands.
QString unquoted(QStringView value) {
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value.toString();
    value = value.mid(1, value.size() - 2);
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar kind = value.at(++i);
        const qsizetype digits = kind == u'x' ? 2 : kind == u'u' ? 4 : 0;
        bool ok = false;
        const ushort code = digits ? value.mid(i + 1, digits).toUShort(&ok, 16) : 0;
        if (ok && value.mid(i + 1, digits).size() == digits) {
            text += QChar(code);
            i += digits;
        } else {
            text += kind;
        }
    }
    return text;
}

bool readPlain(QIODevice &device, QSettings::SettingsMap &map) {
    const QString text = QString::fromUtf8(device.readAll());
    QString section;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toString();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        QString key = line.left(equals).trimmed().toString();
        if (!section.isEmpty() && section.compare(u"General"_s, Qt::CaseInsensitive) != 0)
            key = section + u'/' + key;
        map.insert(key, unquoted(line.mid(equals + 1).trimmed()));
    }
    return true;
}

bool writePlain(QIODevice &device, const QSettings::SettingsMap &map) {
    QMap<QString, QStringList> sections; // "" holds the keys outside any group
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().lastIndexOf(u'/');
        sections[slash < 0 ? QString() : it.key().left(slash)]
            << it.key().mid(slash + 1) + u'=' + quoted(it.value().toString());
    }
    QString text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        text += u'[' + (it.key().isEmpty() ? u"General"_s : it.key()) + u"]\n"_s +
                it.value().join(u'\n') + u"\n\n"_s;
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

std::unique_ptr<QSettings> open(QSettings::Scope scope) {
    static const QSettings::Format plain =
        QSettings::registerFormat(u"conf"_s, readPlain, writePlain);
    // The folder Qt uses for this scope, learnt from a name that has no file: Qt caches what it
    // reads of a file, so its own format must never open ours.
    const QString probe =
        QSettings(QSettings::NativeFormat, scope, u"Morvana-Net"_s, u"Stundix Light Ordner"_s)
            .fileName();
    const QString file = QFileInfo(probe).absolutePath() + u"/Stundix Light.conf"_s;
    return std::make_unique<QSettings>(file, plain);
}
#endif

std::unique_ptr<QSettings> machine() {
    return open(QSettings::SystemScope);
}

// Per-user values come from the user's own scope only, never from the machine-wide one.
std::unique_ptr<QSettings> user() {
    auto settings = open(QSettings::UserScope);
    settings->setFallbacksEnabled(false);
    return settings;
}

// The stored key that names `name` in any letter case, or `name` itself.
QString storedKey(const QSettings &settings, const QString &name) {
    for (const QString &key : settings.childKeys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    return name;
}

QVariant read(const QSettings &settings, const QString &name) {
    return settings.value(storedKey(settings, name));
}

int readInt(const QSettings &settings, const QString &name, int fallback) {
    bool ok = false;
    const int value = read(settings, name).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Replaces the value in whatever letter case it was stored with the name given here.
void write(QSettings &settings, const QString &name, const QVariant &value) {
    for (const QString &key : settings.childKeys())
        if (key.compare(name, Qt::CaseInsensitive) == 0 && key != name)
            settings.remove(key);
    settings.setValue(name, value);
}

QString readText(const QString &name, const QString &fallback) {
    const QVariant value = read(*machine(), name);
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty() ? value.toString()
                                                                               : fallback;
}

} // namespace

QString TSettings::userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Stundix Light"_s;
}

QString TSettings::userSettingsFolder() {
#ifdef Q_OS_WIN
    // The registry holds the settings there; the folder an INI file of them would have.
    return QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, u"Morvana-Net"_s,
                               u"Stundix Light"_s)
                         .fileName())
        .absolutePath();
#else
    return QFileInfo(user()->fileName()).absolutePath();
#endif
}

QString TSettings::dbPath() {
    const QVariant value = read(*machine(), u"DBPath"_s);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool TSettings::setDbPath(const QString &folder) {
    const auto owned = machine();
    QSettings &settings = *owned;
    // Writing the system scope needs rights that QSettings only reports when it syncs.
    if (!settings.isWritable())
        return false;
    write(settings, u"DBPath"_s, folder);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString TSettings::machineSettingsPlace() {
    return QDir::toNativeSeparators(machine()->fileName());
}

QString TSettings::machineSettingsNote() {
    // Said before the file dialog, so nobody chooses a folder that cannot be kept.
    const QString you =
        machine()->isWritable() ? u"Sie dürfen ihn ändern."_s : u"Sie dürfen ihn nicht ändern."_s;
#ifdef Q_OS_WIN
    return u"Der Datenbankordner gilt für alle Benutzer dieses Rechners. Er steht in der "
           u"Registrierung unter „%1“; ändern kann ihn nur, wer das Programm mit "
           u"Administratorrechten ausführt. %2"_s.arg(machineSettingsPlace(), you);
#else
    return u"Der Datenbankordner gilt für alle Benutzer dieses Rechners. Er steht in der Datei "
           u"„%1“; ändern kann ihn nur, wer diese Datei schreiben darf (in der Regel nur der "
           u"Administrator, root). %2"_s.arg(machineSettingsPlace(), you);
#endif
}

QString TSettings::homePage() {
    return readText(u"Homepage"_s, u"https://www.morvana-net.de/stundix-light/"_s);
}

QString TSettings::contactMail() {
    return readText(u"Kontakt"_s, u"stundix@morvana-net.de"_s);
}

TSettings::Window TSettings::window() {
    const auto owned = user();
    const QSettings &settings = *owned;
    const Window defaults;
    Window window;
    window.left = readInt(settings, u"left"_s, defaults.left);
    window.top = readInt(settings, u"top"_s, defaults.top);
    window.width = readInt(settings, u"width"_s, defaults.width);
    window.height = readInt(settings, u"height"_s, defaults.height);
    window.max = readInt(settings, u"max"_s, defaults.max);
    window.printing = readInt(settings, u"Printing"_s, defaults.printing);
    return window;
}

void TSettings::storeMaximised() {
    write(*user(), u"max"_s, 1);
}

void TSettings::storeNormal(int left, int top, int width, int height, int printing) {
    const auto owned = user();
    QSettings &settings = *owned;
    write(settings, u"MAX"_s, 0);
    write(settings, u"LEFT"_s, left);
    write(settings, u"TOP"_s, top);
    write(settings, u"WIDTH"_s, width);
    write(settings, u"HEIGHT"_s, height);
    write(settings, u"Printing"_s, printing);
}

// In a group of its own; the group is there only while a draft waits.
std::optional<EntryDraft> TSettings::draft() {
    const auto owned = user();
    owned->beginGroup(u"Entwurf"_s);
    EntryDraft draft;
    draft.datum = QDate::fromString(read(*owned, u"Datum"_s).toString(), Qt::ISODate);
    draft.von = QTime::fromString(read(*owned, u"Von"_s).toString(), u"HH:mm"_s);
    draft.bis = QTime::fromString(read(*owned, u"Bis"_s).toString(), u"HH:mm"_s);
    if (!draft.datum.isValid() || !draft.von.isValid() || !draft.bis.isValid())
        return std::nullopt;
    draft.id = read(*owned, u"ID"_s).toLongLong();
    draft.aufschlag = read(*owned, u"Aufschlag"_s).toString();
    draft.kategorie = readInt(*owned, u"Kategorie"_s, 0);
    draft.bemerkungen = read(*owned, u"Bemerkungen"_s).toString();
    return draft;
}

void TSettings::storeDraft(const EntryDraft &draft) {
    const auto owned = user();
    owned->remove(u"Entwurf"_s);
    owned->beginGroup(u"Entwurf"_s);
    write(*owned, u"ID"_s, draft.id);
    write(*owned, u"Datum"_s, draft.datum.toString(Qt::ISODate));
    write(*owned, u"Von"_s, draft.von.toString(u"HH:mm"_s));
    write(*owned, u"Bis"_s, draft.bis.toString(u"HH:mm"_s));
    write(*owned, u"Aufschlag"_s, draft.aufschlag);
    write(*owned, u"Kategorie"_s, draft.kategorie);
    write(*owned, u"Bemerkungen"_s, draft.bemerkungen);
    owned->endGroup();
    // Written before the program ends, which may be at once.
    owned->sync();
}

void TSettings::clearDraft() {
    user()->remove(u"Entwurf"_s);
}

// The period page's own values, in a group of their own beside the window's.
TSettings::Sort TSettings::periodSort() {
    const auto owned = user();
    owned->beginGroup(u"Deckblatt"_s);
    const QVariant field = read(*owned, u"Sortierung"_s);
    return {field.typeId() == QMetaType::QString ? field.toString() : QString(),
            readInt(*owned, u"Absteigend"_s, 0) == 1};
}

void TSettings::storePeriodSort(const Sort &sort) {
    const auto owned = user();
    owned->beginGroup(u"Deckblatt"_s);
    write(*owned, u"Sortierung"_s, sort.field);
    write(*owned, u"Absteigend"_s, sort.descending ? 1 : 0);
}

TSettings::AccountView TSettings::accountView() {
    const auto owned = user();
    owned->beginGroup(u"Arbeitszeitkonto"_s);
    const QVariant year = read(*owned, u"Jahr"_s);
    return {readInt(*owned, u"Anzeige"_s, -1),
            year.typeId() == QMetaType::QString ? year.toString() : QString()};
}

void TSettings::storeAccountView(const AccountView &view) {
    const auto owned = user();
    owned->beginGroup(u"Arbeitszeitkonto"_s);
    write(*owned, u"Anzeige"_s, view.mode);
    write(*owned, u"Jahr"_s, view.year);
}
