// A surcharge text typed by the user or read from the database, turned into its number.

#include "rules/EConvertError.h"
#include "rules/TimeArithmetic.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)AufschlagWert(text);
    } catch (const EConvertError &) {
        // Refusing a text is the expected answer to most inputs.
    }
    return 0;
}
