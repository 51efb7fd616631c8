/*
 * Compares records field by field and reads an alert's stored texts as enumeration cases. Each
 * `operator==` goes through `sameFields`, which walks the columns in `tableOf`, so a member
 * without a column there does not count. The field's type picks the `same` overload: texts compare
 * by equivalence, other values by `==`.
 */
#include "store/Records.h"

#include "base/Unicode.h"
#include "store/Tables.h"

namespace halvorin {

namespace {

template <typename Value>
bool same(const Value& a, const Value& b)
{
    return a == b;
}

// The text overloads must stay above `sameFields`: one for `QString` declared below it would not
// be found, and `==` would quietly take over.
bool same(const QString& a, const QString& b)
{
    return Unicode::equivalent(a, b);
}

bool same(const MacText& a, const MacText& b)
{
    return a.equivalent(b);
}

bool same(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // With a side missing, `==` holds only if both are, so a missing text differs from an empty
    // one.
    return a && b ? same(*a, *b) : a == b;
}

bool same(const std::optional<MacText>& a, const std::optional<MacText>& b)
{
    return a && b ? same(*a, *b) : a == b;
}

template <typename Record>
bool sameFields(const Record& a, const Record& b)
{
    return std::apply([&](const auto&... column) { return (same(a.*column.member, b.*column.member) && ...); },
        tableOf<Record>.columns);
}

} // namespace

bool AppRecord::operator==(const AppRecord& other) const
{
    return sameFields(*this, other);
}

bool SensorSession::operator==(const SensorSession& other) const
{
    return sameFields(*this, other);
}

bool PermissionRecord::operator==(const PermissionRecord& other) const
{
    return sameFields(*this, other);
}

bool LoginItemRecord::operator==(const LoginItemRecord& other) const
{
    return sameFields(*this, other);
}

bool KeyboardAppRecord::operator==(const KeyboardAppRecord& other) const
{
    return sameFields(*this, other);
}

bool NetHostRecord::operator==(const NetHostRecord& other) const
{
    return sameFields(*this, other);
}

bool AlertRecord::operator==(const AlertRecord& other) const
{
    return sameFields(*this, other);
}

bool AppEvent::operator==(const AppEvent& other) const
{
    return sameFields(*this, other);
}

AlertType AlertRecord::alertType() const
{
    // The match is exact: "Mic" is not "mic" and reads as `permission`.
    return fromRawValue<AlertType>(type).value_or(AlertType::permission);
}

AlertState AlertRecord::alertState() const
{
    // An unknown text counts as new, not as already dealt with.
    return fromRawValue<AlertState>(state).value_or(AlertState::new_);
}

MacText AlertDraft::eventText() const
{
    // Drops one full stop at most: "added an item." gives "Added an item", while "wait..." keeps
    // two.
    return (detail.endsWith(u".") ? detail.chopped(1) : detail).capitalizingFirst();
}

} // namespace halvorin
