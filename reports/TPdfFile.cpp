#include "reports/TPdfFile.h"

#include "reports/ReportTitles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// A PDF file ends with this marker; a file that the disk could not take misses it.
bool isComplete(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 6)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().trimmed().endsWith("%%EOF");
}

} // namespace

TPdfFile::TPdfFile(QPrinter &printer) : mPrinter(printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return;
    const QFileInfo chosen(printer.outputFileName());
    mFileName = chosen.absoluteFilePath();
    // Made like any new file (the user's umask), so the renamed file is one too.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = chosen.absoluteDir().filePath(
            u".%1.%2"_s.arg(chosen.fileName())
                .arg(quint32(QRandomGenerator::global()->generate()), 8, 16, QChar(u'0')));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            mTemporaryName = name;
            break;
        }
        if (!file.exists())
            return;
    }
    if (chosen.exists())
        QFile::setPermissions(mTemporaryName, QFile::permissions(mFileName));
    // Its name does not end in ".pdf", which keeps the printer's format as it is.
    printer.setOutputFileName(mTemporaryName);
}

TPdfFile::~TPdfFile() {
    if (!isFile())
        return;
    mPrinter.setOutputFileName(mFileName);
    if (!mCommitted && !mTemporaryName.isEmpty())
        QFile::remove(mTemporaryName);
}

bool TPdfFile::isReady() const {
    return !isFile() || !mTemporaryName.isEmpty();
}

bool TPdfFile::commit() {
    if (!isFile())
        return true;
    if (mTemporaryName.isEmpty() || !isComplete(mTemporaryName))
        return false;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(mTemporaryName).toStdString(),
                            QFile::encodeName(mFileName).toStdString(), error);
    mCommitted = !error;
    return mCommitted;
}

QString TPdfFile::errorMessage() const {
    return u"Die PDF-Datei „%1“ konnte nicht geschrieben werden. Bitte einen anderen Ordner "
           "oder Dateinamen wählen."_s.arg(QDir::toNativeSeparators(mFileName));
}

QString TPdfFile::fileNameFor(const QString &title) {
    return reportFileName(title, u"Bericht"_s, u"pdf"_s);
}
