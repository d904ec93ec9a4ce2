// A column title cut into lines; the first two bytes choose the width, the rest is the title.

#include "widgets/PVDBGrid.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const int maxWidth = int(int8_t(data[0])) * 4 + data[1] % 4;
    const QString caption =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    // A stand-in for font metrics: 7 pixels a character, wide ones twice that.
    const auto measure = [](const QString &text) {
        int width = 0;
        for (const QChar c : text)
            width += c.unicode() > 0x2e80 ? 14 : 7;
        return width;
    };
    const QStringList lines = wrapTitle(caption, maxWidth, measure);
    qsizetype characters = 0;
    for (const QString &line : lines)
        characters += line.size();
    // Lines only ever lose the blanks at their ends; nothing is invented.
    if (lines.isEmpty() || characters > caption.size())
        std::abort();
    return 0;
}
