/*
 * Shows keyed rows in a column and builds only those that are needed. A short list is built whole
 * in `rebuild` and arranged like a stack. A longer one first reports a size from known and
 * estimated heights; once it has a frame, it builds the rows near the viewport, measures them, and
 * corrects its table of tops, asking for another layout if a height was off. Views and measured
 * heights are kept separately, heights by key, so that they survive sorting and filtering.
 * `expandableList` sits on top and merely shortens the list of keys.
 */
#include "ui/kit/controls/Lists.h"

#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/core/Scene.h"
#include "ui/kit/core/State.h"
#include "ui/kit/layout/Shapes.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace halvorin {

using namespace kit;

namespace {

/// A list this short is built whole, so that a screen reader finds all of it.
constexpr size_t shortList = 12;
/// How far beyond the viewport rows are built, so that Tab always finds a next one.
constexpr double overscan = 200;

struct RowAt {
    std::shared_ptr<const RowSource> source;
    size_t index = 0;
};

/// One row, which keeps the view that it built while its item stays the same.
class RowNode : public NodeOf<RowAt> {
    bool drawsItself() const override { return false; }
    bool isShown() const override { return !children().empty(); }

    void rebuild() override
    {
        const auto& [source, index] = properties();
        // Builds the first time, after something read in the last build has changed, or when the
        // item draws differently from the one shown before. The old index goes with the old
        // source, so a row that moves from place 5 to 3 with the same item keeps its view.
        // `m_source` must be tested first, as it starts out null.
        if (!m_source || m_readChanged || !source->drawsAs(index, *m_source, m_index))
            m_built = single(m_observer.track([&] { return source->build(index); }));
        m_readChanged = false;
        m_source = source;
        m_index = index;
        setChildren({m_built}, context());
    }

    /// The items that the row was last built from, and its place among them.
    std::shared_ptr<const RowSource> m_source;
    size_t m_index = 0;
    View m_built;
    bool m_readChanged = false;
    // Without the flag, the rebuild would find the same item and keep the outdated view.
    Observer m_observer{[this] {
        m_readChanged = true;
        invalidate();
    }};
};

View rowView(const Rows& rows, size_t index)
{
    // The key comes from the item, so a row's node follows it when its place changes.
    return makeView<RowNode>({rows.source, index}, {}, rows.keys[index]);
}

struct List {
    Rows rows;
    double spacing;
};

/// Rows that were never built count with the median height of those that were. A short list is built and laid out
/// whole, as a stack is, and stays the same node as it grows long and short again, so that a filter keeps its rows.
class LazyListNode : public ContainerOf<List> {
    bool drawsItself() const override { return false; }
    const std::vector<QString>& keys() const { return properties().rows.keys; }
    bool isShort() const { return keys().size() <= shortList; }
    // The inverse of `updateTops`: with tops 0 and 46 and a spacing of 6, row 0 is 40 high. For a
    // row not yet measured this is the estimate.
    double heightOf(size_t row) const { return m_tops[row + 1] - m_tops[row] - properties().spacing; }

    void rebuild() override
    {
        // The kept views hold the previous source and indices.
        m_built.clear();
        // Heights of rows that are gone are kept for their return, but not without limit: with 100
        // rows the cache is emptied once it holds more than 200. The last estimate remains.
        if (m_heights.size() > 2 * qsizetype(keys().size()))
            m_heights.clear();
        updateTops();
        if (isShort()) {
            std::set<size_t> all;
            for (size_t row = 0; row < keys().size(); ++row)
                all.insert(row);
            build(all);
        }
    }

    /// A short list's rows, one below the other.
    Arrangement stacked(const Proposal& proposal)
    {
        const Proposal rowProposal{proposal.width, std::nullopt};
        Arrangement arrangement;
        double top = 0;
        double width = 0;
        for (const auto& child : children()) {
            const QSizeF size = child->measure(rowProposal).size;
            arrangement.children.append({child.get(), rowProposal, {0, top}});
            top += size.height() + properties().spacing;
            width = std::max(width, size.width());
        }
        // The loop adds a spacing after the last row too, which is taken off here; the floor of 0
        // covers a list without children.
        arrangement.size = {proposal.width.value_or(width), std::max(0.0, top - properties().spacing)};
        return arrangement;
    }

    void updateTops()
    {
        if (QList<double> known = m_heights.values(); !known.isEmpty()) {
            // The lower middle, so four known heights give the second smallest. With none known
            // the previous estimate stands. Unlike a mean, the median is hardly moved by a few
            // very tall rows.
            const auto middle = known.begin() + (known.size() - 1) / 2;
            std::nth_element(known.begin(), middle, known.end());
            m_estimate = *middle;
        }
        // Each entry is the top of a row, and a last one marks where the next would start: heights
        // of 40 and 30 with a spacing of 6 give 0, 46 and 82, hence a total height of 76.
        m_tops.assign(1, 0);
        for (const QString& key : keys())
            m_tops.push_back(m_tops.back() + m_heights.value(key, m_estimate) + properties().spacing);
    }

    Arrangement arrange(const Proposal& proposal) override
    {
        if (isShort())
            return stacked(proposal);
        // Needs no children, since the viewport's rows are chosen only once the frame is known.
        return {{proposal.width.value_or(0), m_tops.back() - properties().spacing}};
    }

    Arrangement arrangeInFrame(const Proposal& proposal) override
    {
        if (isShort())
            return stacked(proposal);
        const std::set<size_t> rows = wantedRows();
        build(rows);

        const Proposal rowProposal{proposal.width, std::nullopt};
        bool surprised = false;
        // The set is in ascending order and `build` makes the children in that same order, so both
        // can be walked side by side.
        auto child = children().begin();
        for (const size_t row : rows) {
            const double height = (*child++)->measure(rowProposal).size.height();
            // Compares with the tops of the last pass, which stay untouched until the loop ends.
            // The tolerance keeps rounding from asking for one layout after another.
            surprised |= std::abs(height - heightOf(row)) > 0.01;
            m_heights.insert(keys()[row], height);
        }
        if (surprised) {
            // Must come before the rows are placed below, so that this pass already uses the
            // measured heights. The new layout lets the total height follow, and may want other
            // rows.
            updateTops();
            relayout();
        }

        Arrangement arrangement;
        child = children().begin();
        for (const size_t row : rows)
            arrangement.children.append({(child++)->get(), rowProposal, {0, m_tops[row]}});
        return arrangement;
    }

    /// Those near the viewport, at least one, and the one with the keyboard focus.
    std::set<size_t> wantedRows() const
    {
        // The search leaves out the first and the last top, which clamps the result to real rows.
        // With tops 0, 46, 92 and 138, a y of 50 gives row 1, one of -10 gives row 0, and one of
        // 500 gives row 2.
        const auto rowAt = [this](double y) {
            return size_t(
                std::upper_bound(m_tops.begin() + 1, m_tops.end() - 1, y - frame().top()) - m_tops.begin() - 1);
        };
        std::set<size_t> rows;
        const size_t last = rowAt(viewport().bottom() + overscan);
        for (size_t row = rowAt(viewport().top() - overscan); row <= last; ++row)
            rows.insert(row);
        // Otherwise scrolling far away would drop the focused row, and the keyboard focus with it.
        // A row whose key has left the list is not kept.
        for (const auto& child : children()) {
            if (const auto row = child->contains(scene().focus()) ? rowOf(child->key()) : std::nullopt)
                rows.insert(*row);
        }
        return rows;
    }

    void build(const std::set<size_t>& rows)
    {
        // Drops what is no longer wanted, so a long scroll does not pile up views.
        std::erase_if(m_built, [&](const auto& entry) { return !rows.contains(entry.first); });
        std::vector<View> views;
        for (const size_t row : rows) {
            // A row that is not in the map yet gets an empty view here, which marks it as still to
            // be made.
            View& view = m_built[row];
            if (view.isEmpty())
                view = rowView(properties().rows, row);
            views.push_back(view);
        }
        setChildren(views, context());
    }

    std::optional<size_t> rowOf(const QString& key) const
    {
        const auto found = std::ranges::find(keys(), key);
        return found == keys().end() ? std::nullopt : std::optional(size_t(found - keys().begin()));
    }

    std::optional<QRectF> locate(const QString& key) const override
    {
        // In a long list even a row that is not built can be found, from the table of tops. Its
        // place is approximate until the rows above it have been measured.
        if (const auto row = isShort() ? std::nullopt : rowOf(key))
            return QRectF(frame().left(), frame().top() + m_tops[*row], frame().width(), heightOf(*row));
        return Node::locate(key);
    }

    QHash<QString, double> m_heights;
    double m_estimate = 40;
    /// One more than there are rows.
    std::vector<double> m_tops;
    std::map<size_t, View> m_built;
};

View foldToggle(const QString& title, bool boxed, Action toggle)
{
    if (!boxed)
        return Button(title, LinkButtonStyle{}, std::move(toggle)).padding({.top = 2});
    const View label = Text(title).size(12.5).medium().color(Brand::accent).fillWidth().padding(16, 9);
    // The label fills the width, so the whole strip can be clicked and not just the words.
    return Button(label, HoverStyle{}, std::move(toggle)).overlay(Divider(Brand::faintLine), Align::top);
}

} // namespace

View kit::lazyList(Rows rows, double spacing)
{
    if (rows.keys.empty())
        return {};
    return makeView<LazyListNode>({std::move(rows), spacing});
}

View kit::expandableList(Rows all, Folding folding)
{
    return withState(false, [all = std::move(all), folding = std::move(folding)](State<bool> expanded) {
        const size_t count = all.keys.size();
        Rows shown = all;
        // Only the keys are cut, from the end, so the remaining indices still match the source.
        // The minimum matters because `resize` would otherwise add empty keys: 3 keys with a limit
        // of 5 stay 3, and get no toggle.
        if (!*expanded)
            shown.keys.resize(std::min(count, folding.limit));
        const QString title = *expanded ? "Show fewer" : "Show all " + QString::number(count) + " " + folding.noun;
        return VStack(Align::leading, folding.spacing,
            {lazyList(std::move(shown), folding.spacing),
                when(count > folding.limit,
                    foldToggle(title, folding.boxed, [expanded] { expanded.set(!*expanded); }))});
    });
}

} // namespace halvorin
