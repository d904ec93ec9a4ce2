#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// Points the user and the machine-wide settings scope at folder/user and folder/system, so a
// test never reads or writes the settings of the one running it.
inline void useSettingsScopes(const QString &folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder + QStringLiteral("/user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       folder + QStringLiteral("/system"));
}

// Both settings scopes in a temporary folder of their own, removed afterwards.
class SettingsScopes {
public:
    SettingsScopes() { useSettingsScopes(mDir.path()); }

    QString filePath(const QString &name) const { return mDir.filePath(name); }

private:
    QTemporaryDir mDir;
};
