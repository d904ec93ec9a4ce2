#include "reports/LineWrap.h"

#include <QTextLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The paragraphs as a text document splits them: at "\r\n", "\r" and "\n".
QStringList paragraphsOf(QString text) {
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    QStringList paragraphs = text.split(u'\n');
    if (paragraphs.last().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

} // namespace

QStringList wrappedLines(const QString &text, const QFont &font, double width,
                         const QPaintDevice *device) {
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // As wide as a text document takes a line without a width of its own.
    const double lineWidth = width > 0 ? width : double(std::numeric_limits<int>::max());
    for (const QString &paragraph : paragraphsOf(text)) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

int lineCount(const QString &text, const QFont &font, double width, const QPaintDevice *device) {
    return int(wrappedLines(text, font, width, device).size());
}
