/*
 * Recognises the supported filter form with one regular expression and tests rows against what is
 * left of it, the optional extra ID.
 */
#include "store/TFilterExpression.h"

#include "store/EDatabaseError.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TFilterExpression TFilterExpression::parse(const QString &text) {
    static const QRegularExpression form(
        uR"(^\s*visible\s*=\s*1\s*(?:\s+or\s+id\s*=\s*(-?\d{1,10})\s*)?$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text);
    bool ok = true;
    TFilterExpression expression;
    // Ten digits can still exceed an int, as 9999999999 does; toInt() then clears ok and the text
    // is refused like any other.
    if (match.hasMatch() && match.hasCaptured(1))
        expression.mAlsoId = match.captured(1).toInt(&ok);
    if (!match.hasMatch() || !ok)
        throw EDatabaseError(u"Der Filterausdruck '%1' wird nicht unterstützt."_s.arg(text));
    return expression;
}

bool TFilterExpression::matches(const QVariant &visible, const QVariant &id) const {
    if (visible.toBool())
        return true;
    return mAlsoId && !id.isNull() && id.toInt() == *mAlsoId;
}
