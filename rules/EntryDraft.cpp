/*
 * Puts a draft's day, times and remark into one line of text.
 */
#include "rules/EntryDraft.h"

using namespace Qt::StringLiterals;

QString draftDescription(const EntryDraft &draft) {
    QString text =
        u"%1, %2\u2013%3"_s.arg(draft.datum.toString(u"dd.MM.yyyy"_s),
                                draft.von.toString(u"HH:mm"_s), draft.bis.toString(u"HH:mm"_s));
    // Only the first line counts: if it is blank, later lines are not shown either.
    if (const QString remark = draft.bemerkungen.section(u'\n', 0, 0).trimmed(); !remark.isEmpty())
        text += u", \u201E%1\u201C"_s.arg(remark);
    return text;
}
