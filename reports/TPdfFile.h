#pragma once

#include <QString>

class QPrinter;

// A print into a PDF file that leaves the whole file or none. While it lives, a printer set to
// a PDF file writes into a hidden temporary file beside the chosen one; commit() puts the
// finished file in its place. A printer that prints on paper is left alone. The printer must
// outlive this object and gets its file name back when it ends.
class TPdfFile {
public:
    explicit TPdfFile(QPrinter &printer);
    ~TPdfFile(); // removes the temporary file unless committed
    TPdfFile(const TPdfFile &) = delete;
    TPdfFile &operator=(const TPdfFile &) = delete;

    // Whether the printer prints into a PDF file.
    bool isFile() const { return !mFileName.isEmpty(); }
    // The chosen file, absolute.
    const QString &fileName() const { return mFileName; }
    // False when the temporary file cannot be made in the chosen folder.
    bool isReady() const;
    // The finished file in place of the chosen one (replacing it); false when the written file
    // is incomplete (a full disk) or cannot be moved there.
    bool commit();
    // The German message that names the file.
    QString errorMessage() const;

    // The name of the PDF file of a report titled title, e.g. "Monatsübersicht März 2025.pdf":
    // every character that some file system does not allow in a name becomes a blank.
    static QString fileNameFor(const QString &title);

private:
    QPrinter &mPrinter;
    QString mFileName;
    QString mTemporaryName;
    bool mCommitted = false;
};
