#include "store/ApplyEntryRules.h"

#include "rules/EntryRules.h"
#include "store/TEntryWriter.h"

void applyEntryRules(TDataSet &daten) {
    TEntryWriter::Entry entry = TEntryWriter::read(daten);
    entry.aufschlag = AufschlagNormieren(entry.aufschlag);
    // Normalised even when it turns out to be no number.
    TEntryWriter::put(entry, daten);
    entry.take(entryFields(entry.datum, entry.von, entry.bis, entry.aufschlag));
    TEntryWriter::put(entry, daten);
}
