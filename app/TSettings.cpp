/*
 * Keeps database path and contact texts in the machine-wide settings and the window's placement in
 * those of the user. Each call opens its own QSettings object, so nothing is cached in this class.
 * Names are matched in any letter case, also where the platform's store distinguishes them, and a
 * value that is missing or unusable is replaced by a default.
 */
#include "app/TSettings.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QSettings machine() {
    // QSettings cannot be copied; returning it works because it is constructed directly in the
    // caller. user() has to change its object first and therefore returns a pointer.
    return QSettings(QSettings::NativeFormat, QSettings::SystemScope, u"Morvana-Net"_s,
                     u"Stundix Light"_s);
}

// Per-user values come from the user's own scope only, never from the machine-wide one.
std::unique_ptr<QSettings> user() {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                u"Morvana-Net"_s, u"Stundix Light"_s);
    settings->setFallbacksEnabled(false);
    return settings;
}

// The stored key that names `name` in any letter case, or `name` itself.
QString storedKey(const QSettings &settings, const QString &name) {
    // If several spellings are stored, the first one listed wins.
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
    // Going through text accepts numbers stored as number or as string: " 42 " gives 42, while
    // "abc" or a missing key gives the fallback.
    const int value = read(settings, name).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Replaces the value in whatever letter case it was stored with the name given here.
void write(QSettings &settings, const QString &name, const QVariant &value) {
    // Other spellings must go, or storedKey could later find the old value. They go before the new
    // one is set, because in a store that ignores case a later removal would delete the new value
    // too.
    for (const QString &key : settings.childKeys())
        if (key.compare(name, Qt::CaseInsensitive) == 0 && key != name)
            settings.remove(key);
    settings.setValue(name, value);
}

QString readText(const QString &name, const QString &fallback) {
    const QVariant value = read(machine(), name);
    // An empty text counts as not set, and so does a value of another type.
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty() ? value.toString()
                                                                               : fallback;
}

} // namespace

QString TSettings::dbPath() {
    const QVariant value = read(machine(), u"DBPath"_s);
    // Here a stored empty text is returned as it is; a missing value or another type also ends up
    // as an empty string.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool TSettings::setDbPath(const QString &folder) {
    QSettings settings = machine();
    // Writing the system scope needs rights that QSettings only reports when it syncs.
    if (!settings.isWritable())
        return false;
    write(settings, u"DBPath"_s, folder);
    // Forces the write now, so that the status below reflects whether it really succeeded.
    settings.sync();
    return settings.status() == QSettings::NoError;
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
    // Each value falls back on its own, so one unreadable number does not discard the rest of the
    // placement.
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
    // Only this flag is written, so the last normal position and size stay stored. The temporary
    // object writes its change when it is destroyed at the end of the statement.
    write(*user(), u"max"_s, 1);
}

void TSettings::storeNormal(int left, int top, int width, int height, int printing) {
    const auto owned = user();
    QSettings &settings = *owned;
    // Replaces the "max" that storeMaximised writes: that key is removed and "MAX" set to 0, and
    // window() finds it despite asking in lower case.
    write(settings, u"MAX"_s, 0);
    write(settings, u"LEFT"_s, left);
    write(settings, u"TOP"_s, top);
    write(settings, u"WIDTH"_s, width);
    write(settings, u"HEIGHT"_s, height);
    write(settings, u"Printing"_s, printing);
}
