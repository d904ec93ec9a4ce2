#pragma once

#include "store/TEntryImport.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The preview of an import: how many entries are taken, which lines are there already, overlap
// or are refused and why. For a Timewarrior export the user chooses how tags map, and the
// preview follows the choice. Nothing is written here.
class TImportDialog : public QDialog {
    Q_OBJECT

public:
    using Compute = std::function<TEntryImport::Preview(TEntryImport::TagMapping mapping)>;

    // withTags: offer the tag mapping (Timewarrior). compute may throw; the error is shown in
    // the text and nothing can be imported then.
    TImportDialog(const QString &fileName, bool withTags, Compute compute,
                  QWidget *parent = nullptr);

    const TEntryImport::Preview &preview() const { return mPreview; }

    // The German summary the user confirms: what is taken, what is skipped and overlaps, line
    // by line with date and times, the categories made, the lines refused, and how the file
    // was read.
    static QString summaryText(const TEntryImport::Preview &preview);
    // "Zeile 3: Das Datum 'xx' ist ungültig (erwartet TT.MM.JJJJ)."; without the line for a
    // refusal of the whole file.
    static QString refusalText(const TEntryImport::Refusal &refusal);

    QComboBox *TagMapping; // null without tags
    QPlainTextEdit *Summary;
    QPushButton *Importieren;
    QPushButton *Abbrechen;

private:
    void recompute();

    Compute mCompute;
    TEntryImport::Preview mPreview;
};
