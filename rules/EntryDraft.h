#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// An entry the editor held unsaved when the program was ended from outside (a logout, a
// shutdown): what was typed, to be offered at the next start.
struct EntryDraft {
    qint64 id = 0; // the changed entry's ID; 0 for a new entry
    QDate datum;
    QTime von;
    QTime bis;
    QString aufschlag; // as typed
    int kategorie = 0; // 0: none
    QString bemerkungen;

    bool operator==(const EntryDraft &) const = default;
};

// "04.01.2027, 08:00–12:30" and the remarks' first line, as the question names the draft.
QString draftDescription(const EntryDraft &draft);
