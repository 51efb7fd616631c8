#pragma once

#include "base/MacText.h"

#include <QString>

// Other programs choose the texts that the readers pass on, and may make them megabytes long. These limits lie far
// above any honest use, and keep such a text from swelling the history or slowing every comparison.

namespace halvorin {

/// The longest name that is kept whole.
constexpr qsizetype longestName = 1024;

/// A text to be shown, cut with "…" after `longestName` code units.
QString clippedName(QStringView name);

/// A text that tells one thing from another. When it has to be cut, it ends in a digest of the whole, so that
/// different texts stay different.
QString clippedKey(QStringView key, qsizetype limit = 1024);

/// What a key that `clippedKey` made with `limit` shows of its text: a key that was cut, the only kind longer than
/// the limit, without the digest that ends it, so that it ends in its one ellipsis.
MacText shownPartOfKey(const MacText& key, qsizetype limit = 1024);

} // namespace halvorin
