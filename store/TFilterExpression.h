#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The row filter of the category table: "Visible=1" (active rows) or "Visible=1 or ID=<n>"
// (active rows plus one). Letter case and blanks around the operators do not matter; any other
// text is refused, so no filter text ever reaches a statement.
class TFilterExpression {
public:
    static TFilterExpression parse(const QString &text); // throws EDatabaseError

    bool matches(const QVariant &visible, const QVariant &id) const;
    std::optional<int> alsoId() const { return mAlsoId; }

private:
    std::optional<int> mAlsoId;
};
