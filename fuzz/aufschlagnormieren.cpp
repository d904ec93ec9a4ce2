// A surcharge text normalised before it enters an entry: never longer than its column.

#include "rules/TimeArithmetic.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (AufschlagNormieren(text).size() > 6)
        std::abort();
    return 0;
}
