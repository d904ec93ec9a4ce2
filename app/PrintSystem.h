#pragma once

#include <QString>

// What the system's print spooler (CUPS) answered to the last job this thread gave it. Qt
// hands a print to CUPS when its painter ends but keeps CUPS's answer to itself; the answer
// stays readable from CUPS until the next request.
namespace PrintSystem {

// The German message for an IPP status of CUPS (0x0400 and above are refusals and failures),
// with CUPS's own text after it; empty for a job that was taken.
QString refusalText(int ippStatus, const QString &cupsText, const QString &printer);

// refusalText of CUPS's last answer on this thread; empty when the job was taken or where
// there is no CUPS (the platform's print system reports its own failures then).
QString lastRefusal(const QString &printer);

} // namespace PrintSystem
