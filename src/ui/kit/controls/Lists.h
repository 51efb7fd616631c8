#pragma once

#include "ui/kit/core/View.h"

// `keyOf` gives an item's identity as a QString or a number, and may be a member pointer. `row` takes an item, or an
// item and its index. It is kept and called later, as rows scroll into view: it must capture by value, or refer only
// to what outlives the window. It runs again when an Observed value that it read changes.

namespace halvorin {

struct Folding {
    /// How many rows show while the list is collapsed.
    size_t limit = 0;
    /// For "Show all 31 sessions".
    QString noun;
    double spacing = 0;
    /// The toggle is one more full-width row of an outlined box, not a link.
    bool boxed = false;
};

namespace kit {

struct Rows {
    std::vector<QString> keys;
    std::function<View(size_t)> build;
};

template <typename Item, typename KeyOf, typename Row>
Rows makeRows(std::vector<Item> items, KeyOf keyOf, Row row)
{
    Rows rows;
    rows.keys.reserve(items.size());
    for (const Item& item : items) {
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<std::invoke_result_t<KeyOf, const Item&>>>)
            rows.keys.push_back(QString::number(std::invoke(keyOf, item)));
        else
            rows.keys.push_back(std::invoke(keyOf, item));
    }
    const auto shared = std::make_shared<const std::pair<std::vector<Item>, Row>>(std::move(items), std::move(row));
    rows.build = [shared](size_t index) { return buildRow(shared->second, shared->first[index], index); };
    return rows;
}

View lazyList(Rows rows, double spacing);
View expandableList(Rows rows, Folding folding);

} // namespace kit

/// A full-width column that builds only the rows in or near view. It may stand anywhere inside a ScrollView, beside
/// other content and other lists, and its rows may differ in height. A row that scrolls far away loses its own State.
///
///     LazyList(apps, &AppListRow::id, [](const AppListRow& app, size_t index) {
///         return VStack(0, {when(index > 0, Divider(Brand::faintLine)), Text(app.name)});
///     })
template <typename Item, typename KeyOf, typename Row>
View LazyList(std::vector<Item> items, KeyOf keyOf, Row row, double spacing = 0)
{
    return kit::lazyList(kit::makeRows(std::move(items), keyOf, std::move(row)), spacing);
}

/// A LazyList of the first rows, with a toggle that shows and hides the rest. It starts collapsed.
///
///     ExpandableList({.limit = 25, .noun = "sessions", .boxed = true}, day.rows, &SessionRow::id, sessionRow)
template <typename Item, typename KeyOf, typename Row>
View ExpandableList(Folding folding, std::vector<Item> items, KeyOf keyOf, Row row)
{
    return kit::expandableList(kit::makeRows(std::move(items), keyOf, std::move(row)), std::move(folding));
}

} // namespace halvorin
