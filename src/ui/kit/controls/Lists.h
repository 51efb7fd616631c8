#pragma once

#include "ui/kit/core/View.h"

// `keyOf` gives an item's identity as a QString or a number, and may be a member pointer. `row` takes an item, or an
// item and its index. It is kept and called later, as rows scroll into view: it must capture by value, or refer only
// to what outlives the window. It runs again when an Observed value that it read changes.
//
// A row draws its item, and its index when it takes one, and nothing else: when a redraw brings an item equal to the
// one that a row was built from, at the same index if the row reads it, the row keeps the view it has, and `row` is
// not called for it. So a typed filter builds only the rows that come into view. Whatever else `row` captures may
// act (actions, handles to State) or be the same for the whole list (the title of the group it lists), but what a row
// shows of the week, of the clock or of anything that changes belongs in its item, or is read from an Observed value.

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

/// The items of a list, and how each becomes its row.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual View build(size_t index) const = 0;
    /// Whether the row at `index` draws what the row of `earlier` at `earlierIndex` drew.
    virtual bool drawsAs(size_t index, const RowSource& earlier, size_t earlierIndex) const = 0;
};

template <typename Item, typename Row>
class RowsOf final : public RowSource {
public:
    RowsOf(std::vector<Item> items, Row row)
        : m_items(std::move(items))
        , m_row(std::move(row))
    {
    }

    View build(size_t index) const override { return buildRow(m_row, m_items[index], index); }

    bool drawsAs(size_t index, const RowSource& earlier, size_t earlierIndex) const override
    {
        constexpr bool readsIndex = std::invocable<const Row&, const Item&, size_t>;
        const auto* same = dynamic_cast<const RowsOf*>(&earlier);
        return same && (!readsIndex || index == earlierIndex) && m_items[index] == same->m_items[earlierIndex];
    }

private:
    std::vector<Item> m_items;
    Row m_row;
};

struct Rows {
    std::vector<QString> keys;
    std::shared_ptr<const RowSource> source;
};

template <typename Item, typename KeyOf, typename Row>
Rows makeRows(std::vector<Item> items, KeyOf keyOf, Row row)
{
    static_assert(std::equality_comparable<Item>, "A row is kept while its item stays equal.");
    Rows rows;
    rows.keys.reserve(items.size());
    for (const Item& item : items) {
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<std::invoke_result_t<KeyOf, const Item&>>>)
            rows.keys.push_back(QString::number(std::invoke(keyOf, item)));
        else
            rows.keys.push_back(std::invoke(keyOf, item));
    }
    rows.source = std::make_shared<const RowsOf<Item, Row>>(std::move(items), std::move(row));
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
