#pragma once

#include "rules/Clock.h"

#include <QString>

// Generated databases for the benchmarks, kept between runs in STUNDIX_BENCH_DATA (default
// bench-data/ in the working folder), one folder per size.
// The benchmarks' "now", the same in every run: Monday, 2 March 2026, 09:30.
Clock benchClock();

namespace BenchDatabase {

// The folder holding a database with `entries` entries over 20 years (2006 to 2025), filled
// through the data module: 1 to 8 entries per working day at 10,000, as many more per day as
// larger sizes need, some across midnight, 10 categories, remarks of varied length.
// The folder a database with `entries` entries is kept in, without looking into it.
QString keptFolder(int entries);

// The kept database is checked against the entry count and the checksum of its content noted
// when it was made, and generated anew when either differs (an interrupted benchmark, a
// changed layout).
QString folderWith(int entries);

// A copy of that database in `folder`, for benchmarks that change data; `folder`.
QString copyInto(int entries, const QString &folder);

// A copy of that database in a temporary folder, one per size, made at first use and removed
// when the program ends; the folder.
QString workingCopy(int entries);

// "<entries> <checksum>" of the database in a folder: every row of every table.
QString contentOf(const QString &folder);

} // namespace BenchDatabase
