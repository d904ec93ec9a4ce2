#pragma once

#include <QString>

// Generated databases for the benchmarks, kept between runs in STUNDIX_BENCH_DATA (default
// bench-data/ in the working folder), one folder per size.
namespace BenchDatabase {

// The folder holding a database with `entries` entries over 20 years (2006 to 2025), filled
// through the data module: 1 to 8 entries per working day at 10,000, as many more per day as
// larger sizes need, some across midnight, 10 categories, remarks of varied length.
QString folderWith(int entries);

} // namespace BenchDatabase
