/*
 * Shows what an import would do before anything is taken over, and lets the user confirm only when
 * at least one row remains. The caller supplies a compute function; recompute runs it for the
 * chosen tag mapping, keeps the result in mPreview and turns it into German text through
 * summaryText and refusalText. It runs once at the end of the constructor and again after each
 * change of the mapping. The caller reads preview() after acceptance, so the text shown and the
 * rows handed over come from the same computation.
 */
#include "editors/TImportDialog.h"

#include "rules/EntryRules.h"
#include "rules/SurchargeInput.h"
#include "rules/TimeArithmetic.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// "02.03.2026 08:00–10:00"
QString dayAndTimes(double datum, double von, double bis) {
    // The day and the two times are held as numbers and must be converted to QDate and QTime
    // before they can be formatted.
    return u"%1 %2–%3"_s.arg(dateFromValue(datum).toString(u"dd.MM.yyyy"_s),
                             timeFromValue(von).toString(u"HH:mm"_s),
                             timeFromValue(bis).toString(u"HH:mm"_s));
}

QString listed(const TEntryImport::Listed &row) {
    return u"Zeile %1: %2"_s.arg(row.line).arg(dayAndTimes(row.datum, row.von, row.bis));
}

// The first taken text with a letter beyond ASCII, for the user to check how it was read.
QString sampleOfText(const TEntryImport::Preview &preview) {
    const auto beyondAscii = [](const QString &text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7f; });
    };
    // Rows are searched in file order and the category before the remarks; the first hit ends the
    // search. An empty result means that the taken rows hold plain ASCII only, and the note then
    // goes without an example.
    for (const TEntryImport::Row &row : preview.rows)
        for (const QString &text : {row.newCategory, row.entry.bemerkungen})
            if (beyondAscii(text))
                return u"Zeile %1: „%2“"_s.arg(row.line).arg(text.section(u'\n', 0, 0));
    return {};
}

} // namespace

// Words one refusal. Which members of refusal are read depends on the reason: fields and needed
// for a wrong field count, value for a text that could not be used, field for the column of a bad
// time.
QString TImportDialog::refusalText(const TEntryImport::Refusal &refusal) {
    using Reason = TEntryImport::Refusal::Reason;
    QString reason;
    switch (refusal.reason) {
    case Reason::NotCsv:
        reason = u"Ein Feld in Anführungszeichen wird nicht geschlossen."_s;
        break;
    case Reason::NoHeader:
        reason = u"Die Datei enthält keine Kopfzeile."_s;
        break;
    case Reason::HeaderColumns:
        reason = u"Die Kopfzeile braucht die Spalten Datum, Von und Bis (getrennt durch ';')."_s;
        break;
    case Reason::FieldCount:
        // With 3 fields found and 5 needed: "Die Zeile hat 3 Felder, die Kopfzeile verlangt
        // mindestens 5."
        reason =
            u"Die Zeile hat %1 Felder, die Kopfzeile verlangt mindestens %2."_s.arg(refusal.fields)
                .arg(refusal.needed);
        break;
    case Reason::Date:
        reason = u"Das Datum '%1' ist ungültig (erwartet TT.MM.JJJJ)."_s.arg(refusal.value);
        break;
    case Reason::Year:
        // The refusal carries only text, so the date is parsed again for the entry rule to word
        // its objection. This needs value in the form dd.MM.yyyy; other text would give an invalid
        // QDate.
        reason = entryDateProblem(QDate::fromString(refusal.value, u"dd.MM.yyyy"_s));
        break;
    case Reason::Time:
        reason = u"Die Uhrzeit '%1' bei %2 ist ungültig (erwartet HH:MM)."_s.arg(refusal.value,
                                                                                 refusal.field);
        break;
    case Reason::Surcharge:
        // The editor's words: no number, or one beyond what an entry holds.
        reason = surchargeProblem(refusal.value, u"Aufschlag"_s);
        break;
    case Reason::NegativeSurcharge:
        reason = u"Ein negativer Aufschlag (%1) kann nicht berechnet werden."_s.arg(refusal.value);
        break;
    case Reason::LostCharacter:
        reason = u"Die Zeile enthält das Ersatzzeichen „\uFFFD“ für ein Zeichen, das nicht mehr "
                 u"lesbar ist; bitte berichtigen Sie die Datei."_s;
        break;
    case Reason::NotTimewarrior:
        reason = u"Die Datei ist kein Timewarrior-Export (eine JSON-Liste von Intervallen)."_s;
        break;
    case Reason::StillRunning:
        reason = u"Das Intervall läuft noch; es hat kein Ende."_s;
        break;
    case Reason::NoMoment:
        reason = u"Beginn oder Ende ist kein Zeitpunkt."_s;
        break;
    case Reason::EndBeforeStart:
        reason = u"Das Ende liegt vor dem Beginn."_s;
        break;
    case Reason::DayOrLonger:
        reason = u"Das Intervall dauert 24 Stunden oder länger; ein Eintrag umfasst höchstens 24 "
                 u"Stunden."_s;
        break;
    }
    // Line numbers start at 1; a refusal of the whole file has none and appears without the
    // "Zeile" prefix.
    return refusal.line > 0 ? u"Zeile %1: %2"_s.arg(refusal.line).arg(reason) : reason;
}

// Builds the text section by section. The count of taken entries always comes first, even as "0
// Einträge werden übernommen."; most later sections appear only when they have something to tell.
// Static and free of widgets, it depends on the preview alone.
QString TImportDialog::summaryText(const TEntryImport::Preview &preview) {
    QStringList lines;
    const size_t taken = preview.rows.size();
    lines << (taken == 1 ? u"1 Eintrag wird übernommen."_s
                         : u"%1 Einträge werden übernommen."_s.arg(taken));
    if (preview.windows1252) {
        QString note = u"Die Datei ist nicht in UTF-8 geschrieben und wurde als Windows-1252 "
                       u"gelesen, wie viele Tabellenprogramme CSV-Dateien speichern. Bitte prüfen "
                       u"Sie Umlaute und Sonderzeichen"_s;
        // The example lets the user judge the guessed encoding on a word from the file itself.
        // Both forms end with a full stop, which is why note is built without one.
        const QString sample = sampleOfText(preview);
        lines << (sample.isEmpty() ? note + u'.' : note + u", z. B. "_s + sample + u'.');
    }
    if (const size_t n = preview.duplicates.size(); n > 0) {
        lines << (n == 1 ? u"1 Eintrag ist schon vorhanden und wird übersprungen:"_s
                         : u"%1 Einträge sind schon vorhanden und werden übersprungen:"_s.arg(n));
        for (const TEntryImport::Listed &row : preview.duplicates)
            lines << listed(row);
    }
    if (const size_t n = preview.withoutDuration.size(); n > 0) {
        lines << (n == 1 ? u"1 Intervall dauert keine Minute (0:00) und wird übersprungen:"_s
                         : u"%1 Intervalle dauern keine Minute (0:00) und werden "
                           u"übersprungen:"_s.arg(n));
        for (const TEntryImport::Listed &row : preview.withoutDuration)
            lines << listed(row);
    }
    // Overlaps are a warning, not a refusal: the text says that these entries are taken all the
    // same.
    if (const size_t n = preview.overlaps.size(); n > 0) {
        lines << (n == 1 ? u"1 Eintrag überschneidet sich mit einem vorhandenen oder einem anderen "
                           u"der Datei; er wird trotzdem übernommen:"_s
                         : u"%1 Einträge überschneiden sich mit vorhandenen oder untereinander; "
                           u"sie werden trotzdem übernommen:"_s.arg(n));
        for (const TEntryImport::Overlap &overlap : preview.overlaps) {
            const QString other =
                dayAndTimes(overlap.otherDatum, overlap.otherVon, overlap.otherBis);
            // An otherLine above 0 points to another line of the same file, as in "Zeile 4: …
            // überschneidet sich mit Zeile 6 (…)". Otherwise the other entry is already in the
            // database and can be named only by its day and times.
            lines << listed(overlap.row) + u" überschneidet sich mit "_s +
                         (overlap.otherLine > 0
                              ? u"Zeile %1 (%2)"_s.arg(overlap.otherLine).arg(other)
                              : u"dem Eintrag vom "_s + other);
        }
    }
    // The condition picks the singular or plural sentence first; arg then fills the joined names
    // into whichever was picked.
    if (!preview.newCategories.isEmpty())
        lines << (preview.newCategories.size() == 1 ? u"Neue Kategorie wird angelegt: %1"_s
                                                    : u"Neue Kategorien werden angelegt: %1"_s)
                     .arg(preview.newCategories.join(u", "_s));
    // Three cases: 0 states that there are no findings, a positive number gives the count, and a
    // negative one leaves the law out of the summary altogether.
    if (preview.lawFindings == 0)
        lines << u"Arbeitszeitgesetz: Die neuen Einträge ergeben keine Befunde."_s;
    else if (preview.lawFindings > 0)
        lines << (preview.lawFindings == 1
                      ? u"Arbeitszeitgesetz: 1 Befund an den Tagen der neuen Einträge (Seite "
                        u"„Arbeitszeitgesetz“)."_s
                      : u"Arbeitszeitgesetz: %1 Befunde an den Tagen der neuen Einträge (Seite "
                        u"„Arbeitszeitgesetz“)."_s.arg(preview.lawFindings));
    if (const size_t n = preview.refused.size(); n > 0) {
        lines << (n == 1 ? u"1 Zeile wird abgelehnt:"_s : u"%1 Zeilen werden abgelehnt:"_s.arg(n));
        for (const TEntryImport::Refusal &refusal : preview.refused)
            lines << refusalText(refusal);
    }
    return lines.join(u'\n');
}

// compute is kept for later runs, so whatever it refers to must live as long as the dialog.
TImportDialog::TImportDialog(const QString &fileName, bool withTags, Compute compute,
                             QWidget *parent)
    : QDialog(parent), TagMapping(nullptr), mCompute(std::move(compute)) {
    setWindowTitle(u"Importieren"_s);
    setModal(true);
    resize(520, 360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Datei: %1"_s.arg(QFileInfo(fileName).fileName()), this));
    // Without tags the member stays null, and recompute tests for that.
    if (withTags) {
        auto *form = new QFormLayout;
        TagMapping = new QComboBox(this);
        // Each item carries its enum value as data, so the choice does not depend on the order or
        // wording of the items. The first one added becomes the current one and so the default.
        TagMapping->addItem(u"Erstes Tag als Kategorie, weitere in die Bemerkungen"_s,
                            int(TEntryImport::TagMapping::FirstTag));
        TagMapping->addItem(u"Alle Tags zusammen als Kategorie"_s,
                            int(TEntryImport::TagMapping::AllTags));
        TagMapping->addItem(u"Keine Kategorie, Tags in die Bemerkungen"_s,
                            int(TEntryImport::TagMapping::None));
        form->addRow(u"&Tags:"_s, TagMapping);
        layout->addLayout(form);
        // Connected only after the items are in: the first item added to an empty box changes the
        // current index, and recompute would then run before Summary and Importieren exist.
        connect(TagMapping, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    }
    Summary = new QPlainTextEdit(this);
    Summary->setReadOnly(true);
    Summary->setAccessibleName(u"Vorschau"_s);
    layout->addWidget(Summary, 1);
    auto *buttons = new QDialogButtonBox(this);
    Importieren = buttons->addButton(u"&Importieren"_s, QDialogButtonBox::AcceptRole);
    Abbrechen = buttons->addButton(u"Abbrechen"_s, QDialogButtonBox::RejectRole);
    Importieren->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must come last, as it writes to Summary and switches Importieren.
    recompute();
}

void TImportDialog::recompute() {
    // Without a tag box FirstTag is passed merely because compute needs an argument.
    const auto mapping = TagMapping ? TEntryImport::TagMapping(TagMapping->currentData().toInt())
                                    : TEntryImport::TagMapping::FirstTag;
    try {
        mPreview = mCompute(mapping);
        Summary->setPlainText(summaryText(mPreview));
    } catch (const std::exception &error) {
        // When compute throws, mPreview still holds the result of the previous mapping. Emptying
        // it keeps those rows from being imported under an error text, and it also disables the
        // button below.
        mPreview = TEntryImport::Preview();
        Summary->setPlainText(QString::fromUtf8(error.what()));
    }
    // A file whose lines are all duplicates or refused can be read about here, but only closed
    // with "Abbrechen".
    Importieren->setEnabled(!mPreview.rows.empty());
}
