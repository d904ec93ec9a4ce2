/*
 * Answers the command line and exits with that answer's code, or else shows the program and runs
 * its event loop.
 */
#include "app/TApplication.h"
#include "app/TCommandLine.h"
#include "app/TProgram.h"
#include "rules/Clock.h"

#include <cstdio>

int main(int argc, char *argv[]) {
    // The command line first, without a window: "--help" answers without a display, too.
    {
        // Qt allows one application object at a time, so this one ends with its block before
        // TApplication is made.
        QCoreApplication core(argc, argv);
        TApplication::setUp(core);
        if (const std::optional<TCommandLine::Answer> answer =
                TCommandLine::process(QCoreApplication::arguments())) {
            std::fputs(answer->out.toLocal8Bit().constData(), stdout);
            std::fputs(answer->err.toLocal8Bit().constData(), stderr);
            return answer->exitCode;
        }
    }
    TApplication application(argc, argv);
    TProgram program(systemClock());
    program.show();
    return TApplication::exec();
}
