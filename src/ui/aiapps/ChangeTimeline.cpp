#include "ui/aiapps/ChangeTimeline.h"

#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

constexpr double foldToggleHeight = 26;

View marker(bool warn)
{
    return warn ? Dot(Brand::amber, 9).background(Dot(Brand::warnFill, 15))
                : Dot(Brand::windowBackground, 9).border(Brand::neutralTint, capsule, 1.5);
}

View changeRow(const AIAppState::Change& change)
{
    // A time of the 12-hour clock is a little wider than the column.
    const View date = Text(change.when).size(12).tabular().color(Brand::textSecondary).lineLimit(1).minimumScale(0.85);
    const View text = Text(change.text).lineLimit(2).tooltip(change.text);
    const View row = HStack(12,
        {
            marker(change.warn),
            date.width(84, Align::leading),
            change.warn ? text.semibold().color(Brand::warnText) : text.medium(),
        });
    return ReadableBlock(row, 4).accessibilityValue(change.warn ? "Needs review" : "");
}

} // namespace

View ChangeTimeline(const std::vector<AIAppState::Change>& changes, size_t limit)
{
    const Folding folding{.limit = limit, .noun = "changes", .spacing = 9};
    // The line ends at the last marker, and does not run on into the toggle's text.
    const double belowRows = changes.size() > limit ? folding.spacing + foldToggleHeight : 0;
    const View line = VerticalDivider().padding({.top = 6, .bottom = 6 + belowRows}).offset(6, 0);
    return ExpandableList(folding, changes, &AIAppState::Change::id, changeRow)
        .padding({.left = 2})
        .background(line, Align::leading);
}

} // namespace halvorin
