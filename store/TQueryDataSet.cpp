/*
 * Turns the plain parameter names in a statement into ":name" markers and supplies the values to
 * bind. One scan, markParameters(), serves both preparedStatement() and parameters(), so the
 * markers and the values follow the same rules.
 */
#include "store/TQueryDataSet.h"

using namespace Qt::StringLiterals;

namespace {

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

void TQueryDataSet::setParameter(const QString &name, const QVariant &value) {
    mParameters.insert(name.toLower(), value);
}

QString TQueryDataSet::preparedStatement() const {
    return markParameters(nullptr);
}

QString TQueryDataSet::markParameters(QStringList *used) const {
    const QString text = SQL.join(u'\n');
    if (mParameters.isEmpty())
        return text;
    // Plain names that are parameters get a marker; quoted text and names are left alone.
    QString result;
    result.reserve(text.size() + 8);
    QChar quote;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        // A doubled quote closes the quoted text and opens it again at the next character, so
        // 'it''s start' is copied unchanged.
        if (!quote.isNull()) {
            result += c;
            if (c == quote)
                quote = QChar();
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            quote = c == u'[' ? QChar(u']') : c;
            result += c;
            ++i;
        } else if (isNameStart(c)) {
            qsizetype end = i;
            while (end < text.size() && isNamePart(text[end]))
                ++end;
            const QString name = text.mid(i, end - i);
            const QChar before = i > 0 ? text[i - 1] : QChar();
            // After ":" or "@" the name is a marker already, after "." a column of some table:
            // with a parameter start, "t.start" stays as it is.
            const bool marked = before == u':' || before == u'@' || before == u'.';
            if (!marked && mParameters.contains(name.toLower())) {
                result += u':' + name.toLower();
                if (used && !used->contains(name.toLower()))
                    used->append(name.toLower());
            } else {
                result += name;
            }
            i = end;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

QVariantMap TQueryDataSet::parameters() const {
    // Only parameters found in the statement are returned; one that is set but not named there is
    // left out.
    QStringList used;
    markParameters(&used);
    QVariantMap values;
    for (const QString &name : used)
        values.insert(u':' + name, mParameters.value(name));
    return values;
}
