#pragma once

#include "rules/EntryDraft.h"

#include <QString>

#include <optional>

// The stored settings under "Morvana-Net/Stundix Light": machine-wide (only an administrator
// may write them) the database folder and the maker's addresses, per user the main window's
// geometry and the period print layout, in the group "Deckblatt" the period list's order and in
// the group "Arbeitszeitkonto" the account page's mode and year. Value
// names are compared without regard to case; a missing value or one that is no whole number takes
// its default.
class TSettings {
public:
    struct Window {
        int left = 20;
        int top = 20;
        int width = 848;
        int height = 461;
        int max = 0;
        int printing = 1;
    };

    // "" when the value is missing or cannot be read.
    static QString dbPath();
    // False when the machine-wide settings cannot be written (no rights).
    static bool setDbPath(const QString &folder);
    // Where the machine-wide settings are kept: the file on Linux
    // ("/etc/xdg/Morvana-Net/Stundix Light.conf"), the registry key on Windows.
    static QString machineSettingsPlace();
    // What the user is told before changing the database folder: that it holds for every user
    // of the machine, where it is kept, who may change it and whether the user may.
    static QString machineSettingsNote();
    // The user's own data folder ("Stundix Light" in the desktop's data folder, e.g.
    // ~/.local/share/Stundix Light), without a trailing separator.
    static QString userDataFolder();
    // The folder of the per-user settings file (e.g. ~/.config/Morvana-Net), where the
    // program keeps its log; without a trailing separator.
    static QString userSettingsFolder();

    static QString homePage();
    static QString contactMail();

    // The order of the period list: the field of the column it is sorted by ("" when none is
    // stored) and whether it runs downwards.
    struct Sort {
        QString field;
        bool descending = false;
    };

    // The account page's mode (0 "Wöchentlich" … 2 "Jährlich", -1 when none is stored) and year
    // text ("" when none is stored).
    struct AccountView {
        int mode = -1;
        QString year;
    };

    static Window window();
    static Sort periodSort();
    static void storePeriodSort(const Sort &sort);
    static AccountView accountView();
    static void storeAccountView(const AccountView &view);

    // The entry left unsaved in the editor when the program was ended from outside; none when
    // nothing was left or the stored one cannot be read.
    static std::optional<EntryDraft> draft();
    static void storeDraft(const EntryDraft &draft);
    static void clearDraft();

    // Writes "max" = 1 and nothing else.
    static void storeMaximised();
    // Writes "MAX" = 0, then "LEFT", "TOP", "WIDTH", "HEIGHT" and "Printing".
    static void storeNormal(int left, int top, int width, int height, int printing);
};
