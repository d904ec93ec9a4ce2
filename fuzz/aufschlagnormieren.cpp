// A surcharge text normalised before it enters an entry: never longer than its column, and one
// that surchargeProblem lets through is read whole and within the limit.

#include "rules/SurchargeInput.h"
#include "rules/TimeArithmetic.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString normalised = AufschlagNormieren(text);
    if (normalised.size() > 6)
        std::abort();
    if (surchargeProblem(text, QStringLiteral("Aufschlag")).isEmpty() &&
        (wholeNormalisedSurcharge(text) != normalised || AufschlagWert(normalised) > maxSurcharge))
        std::abort();
    return 0;
}
