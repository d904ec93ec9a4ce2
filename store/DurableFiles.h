#pragma once

#include <QString>

#include <functional>

// The file operations that make a copy survive a power cut: a file's data and a folder's
// entries (a new name, a rename) reach the disk before the program relies on them.
// Each returns false when the operation failed.
class DurableFiles {
public:
    static bool syncFile(const QString &path);
    // Syncs the folder's own entries; true where a folder cannot be synced (Windows).
    static bool syncFolder(const QString &folder);
    // Renames from to to, replacing a file at to; then syncs the folder of to.
    static bool renameInto(const QString &from, const QString &to);
    // Makes folder (and missing parents); a folder made is synced into its parent.
    static bool makeFolder(const QString &folder);

    // Who may read and write a file: its permission bits and its group (Unix; elsewhere the
    // system's own rules apply and these do nothing).
    struct Access {
        unsigned mode = 0;
        unsigned group = 0;
        bool known = false;
    };
    // The access of the file at path; not known when it cannot be read.
    static Access accessOf(const QString &path);
    // What a file newly made in folder gets: the mode the process's umask leaves of rw-rw-rw-,
    // the folder's group where the folder passes its group on (set-group-ID), else the
    // process's.
    static Access newFileAccess(const QString &folder);
    // Gives the file at path that access; a group the process may not give stays as it is.
    // False when the mode cannot be set.
    static bool setAccess(const QString &path, const Access &access);

    // Told every operation ("syncFile", "syncFolder", "rename", "makeFolder") and its path
    // before it runs, on the thread that runs it; for tests that check their order.
    static std::function<void(const QString &operation, const QString &path)> observer;
};
