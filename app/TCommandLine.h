#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line: the program takes no arguments and answers only "--help" and "--version",
// in German. Qt's own options for graphical programs (-platform, -style, …) pass unchecked.
class TCommandLine {
public:
    struct Answer {
        int exitCode; // 0 after help or version, 2 after an argument that is not understood
        QString out;  // for standard output
        QString err;  // for standard error
    };

    // Reads arguments (the program's own name first). An answer when the program is to end
    // with it, nothing when it is to start. German texts need Qt's German translations loaded.
    static std::optional<Answer> process(const QStringList &arguments);
};
