// The category filter text: refused, or one of the two forms that admit every active row.

#include "store/EDatabaseError.h"
#include "store/TFilterExpression.h"

#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const TFilterExpression filter = TFilterExpression::parse(text);
        if (!filter.matches(true, 12345) || filter.matches(false, QVariant()))
            std::abort();
        if (filter.alsoId() && !filter.matches(false, *filter.alsoId()))
            std::abort();
    } catch (const EDatabaseError &) {
        // Any other text is refused.
    }
    return 0;
}
