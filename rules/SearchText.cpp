/*
 * Makes texts comparable by folding each to one searchable form. foldUtf8 does the work along
 * three paths: ASCII by arithmetic, two-byte sequences from a table built on first use, the rest
 * through QString and foldedCodePoint. folded wraps it for QString, and contains folds both sides,
 * so either may carry marks or capitals.
 */
#include "rules/SearchText.h"

#include <QList>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace SearchText {

namespace {

// One code point folded.
QString foldedCodePoint(char32_t c) {
    if (c == U'ß' || c == U'ẞ')
        return u"ss"_s;
    QString text = QString::fromUcs4(&c, 1);
    // The plain letter of a canonically composed one: "É" → "E" + mark.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    // A code point that is itself a non-spacing mark leaves nothing, so u followed by a combining
    // diaeresis folds like ü.
    QString plain;
    for (const QChar part : decomposed)
        if (part.category() != QChar::Mark_NonSpacing)
            plain += part;
    return plain.toCaseFolded();
}

void appendUtf8(std::string &out, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
}

// The folded UTF-8 of every code point below U+0800, made once.
const std::array<std::string, 0x800> &twoByteFolds() {
    static const std::array<std::string, 0x800> folds = [] {
        std::array<std::string, 0x800> table;
        for (char32_t c = 0; c < 0x800; ++c)
            appendUtf8(table[c], foldedCodePoint(c));
        return table;
    }();
    return folds;
}

} // namespace

void foldUtf8(std::string_view text, std::string &out) {
    // Cleared before text is read, so text must not be a view into out.
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += char(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            ++i;
            continue;
        }
        size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // Clipped so that a sequence cut off at the end is not read past it; length stays at least
        // 1, so the loop moves on.
        length = std::min(length, text.size() - i);
        const auto next = length == 2 ? static_cast<unsigned char>(text[i + 1]) : 0;
        // For ü, bytes C3 BC, the index is 3 << 6 | 0x3C = 0xFC, its code point; 5 + 6 bits stay
        // below 0x800.
        if (length == 2 && (next & 0xC0) == 0x80) {
            // The letters of the European languages, umlauts among them: from a table.
            out += twoByteFolds()[((byte & 0x1F) << 6) | (next & 0x3F)];
            i += 2;
            continue;
        }
        const QString one = QString::fromUtf8(text.data() + i, qsizetype(length));
        const QList<uint> points = one.toUcs4();
        appendUtf8(out, points.size() == 1 ? foldedCodePoint(points.front()) : one);
        i += length;
    }
}

QString folded(QStringView text) {
    std::string out;
    const QByteArray utf8 = text.toUtf8();
    foldUtf8(std::string_view(utf8.constData(), size_t(utf8.size())), out);
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

bool contains(QStringView text, QStringView needle) {
    return folded(text).contains(folded(needle));
}

} // namespace SearchText
