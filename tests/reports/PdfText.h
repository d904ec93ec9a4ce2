/*
 * Runs poppler's command line tools on a finished PDF and turns their output into data a test can
 * compare. read() parses pdftotext's markup into one Page per sheet, with the words in the order
 * of that output, and Page::find() looks up a phrase among them. image() depends on neither: it
 * renders a single page through pdftoppm. Both static functions write *error only on failure.
 */
#pragma once

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// The words of a PDF file as poppler's pdftotext reads them back, with their boxes in
// millimetres from the top left corner of the paper, and its pages as grey images.
class PdfText {
public:
    struct Word {
        QString text;
        QRectF box;
    };
    struct Page {
        std::vector<Word> words;
        // Boxes of each run of words that spells phrase, on one line.
        std::vector<QRectF> find(const QString &phrase) const;
        QStringList texts() const;
    };

    // False, with the reason in *error, when pdftotext is missing or fails.
    static bool read(const QString &file, std::vector<Page> *pages, QString *error) {
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        // waitForFinished() is also false when the program could not be started, and errorString()
        // then names the cause. A file that pdftotext rejects shows in the exit code, with the
        // reason on standard error.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            *error = QStringLiteral("pdftotext -bbox failed: ") + process.errorString() +
                     QString::fromUtf8(process.readAllStandardError());
            return false;
        }
        // The first alternative has no groups, so the start of captured(0) tells a page tag from a
        // word.
        static const QRegularExpression tag(QStringLiteral(
            R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        // Cleared only after success: a failed read leaves the caller's pages as they were.
        pages->clear();
        for (const QRegularExpressionMatch &m : tag.globalMatch(output)) {
            if (m.captured(0).startsWith(QStringLiteral("<page "))) {
                pages->emplace_back();
                continue;
            }
            // pdftotext gives points, 72 to the inch: an xMin of 144 becomes 50.8 mm.
            constexpr double mm = 25.4 / 72;
            const QPointF topLeft(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
            const QPointF bottomRight(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
            // A page's tag comes before its words in the output, so back() is the page the word
            // stands on.
            pages->back().words.push_back({unescaped(m.captured(5)), QRectF(topLeft, bottomRight)});
        }
        return true;
    }

    // Page number page (1-based) at 10 pixels per millimetre, grey.
    static QImage image(const QString &file, int page, QString *error) {
        // The folder and the PNG in it vanish on return; QImage has loaded the pixels by then.
        QTemporaryDir dir;
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QProcess process;
        // 254 dots per inch are 254 / 25.4 = 10 per millimetre. With -singlefile the name gets no
        // page number, so the result is exactly prefix + ".png".
        process.start(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                       QString::number(page), QStringLiteral("-l"), QString::number(page), file,
                       prefix});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            *error = QStringLiteral("pdftoppm failed: ") + process.errorString();
            return QImage();
        }
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    }

private:
    // &amp; has to come last: replaced first, the text "&amp;lt;" would turn into "&lt;" and then
    // wrongly into "<".
    static QString unescaped(QString text) {
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return text;
    }
};

inline std::vector<QRectF> PdfText::Page::find(const QString &phrase) const {
    const QStringList parts = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<QRectF> found;
    // Adding to i, rather than subtracting from words.size(), keeps the unsigned arithmetic from
    // wrapping when the phrase has more words than the page.
    for (std::size_t i = 0; i + parts.size() <= words.size(); ++i) {
        QRectF box = words[i].box;
        bool match = true;
        for (qsizetype k = 0; k < parts.size() && match; ++k) {
            const Word &word = words[i + k];
            // Words must match whole, and their bottoms may differ from the first word's by less
            // than 0.3 mm, which keeps a run from crossing into the next line.
            match = word.text == parts[k] && qAbs(word.box.bottom() - box.bottom()) < 0.3;
            box |= word.box;
        }
        if (match)
            found.push_back(box);
    }
    return found;
}

inline QStringList PdfText::Page::texts() const {
    QStringList result;
    for (const Word &word : words)
        result.append(word.text);
    return result;
}
