#include "ui/aiapps/ChangeTimeline.h"

#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

View marker(bool warn)
{
    return warn ? Dot(Brand::amber, 9).background(Dot(Brand::warnFill, 15))
                : Dot(Brand::windowBackground, 9).border(Brand::neutralTint, capsule, 1.5);
}

View changeRow(const AIAppState::Change& change)
{
    const View text = Text(change.text).lineLimit(2).tooltip(change.text);
    return HStack(12,
        {
            marker(change.warn),
            Text(change.when).size(12).tabular().color(Brand::textSecondary).width(84, Align::leading),
            change.warn ? text.semibold().color(Brand::warnText) : text.medium(),
        })
        .accessibilityCombined()
        .accessibilityValue(change.warn ? "Needs review" : "");
}

} // namespace

View ChangeTimeline(const std::vector<AIAppState::Change>& changes, size_t limit)
{
    return ExpandableList(
        {.limit = limit, .noun = "changes", .spacing = 9}, changes, &AIAppState::Change::id, changeRow)
        .padding({.left = 2})
        .background(VerticalDivider().padding(0, 6).offset(6, 0), Align::leading);
}

} // namespace halvorin
