#include "ui/report/StatStrip.h"

#include "insights/Wording.h"
#include "ui/kit/Kit.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

namespace {

using Stat = WeeklyReport::Stat;

/// A tile without a flag keeps the room for one when `withFlagLine`, so that all tiles' lines stand level.
View tileLabel(const Stat& stat, bool withFlagLine)
{
    const View flag = Text(stat.flag.value_or(" ")).medium().color(Brand::warnText).opacity(stat.flag ? 1 : 0);
    return VStack(Align::leading, 2,
        {
            HStack(6, {Dot(ReportContent::statTint(stat), 6), Text(rawValue(stat.kind))}),
            Text(stat.value).size(22).bold().tabular().tracking(-0.44).color(Brand::textPrimary),
            Text(stat.note).minimumScale(0.8),
            withFlagLine ? flag : Clear().frame(0, 0),
        })
        .size(11.5)
        .lineLimit(1)
        .color(stat.warn ? Brand::warnText : Brand::textSecondary)
        .padding(12, 10)
        .fill(Align::topLeading);
}

} // namespace

View ReportStatStrip::body() const
{
    const bool anyFlag = std::ranges::any_of(report.stats, [](const Stat& stat) { return stat.flag.has_value(); });
    const auto tile = [&](const Stat& stat, size_t index) {
        // The fill lies behind the button, where it does not hide the hover highlight.
        const View button =
            Button(tileLabel(stat, anyFlag), HoverStyle{}, open ? Action(std::bind_front(open, stat.kind)) : Action())
                .background(stat.warn ? Brand::attentionFill : Brand::windowBackground)
                .tooltip(Wording::dotted({stat.note, stat.flag.value_or(QString()), stat.more}));
        return Group({when(index > 0, VerticalDivider()), button}).key(stat.id());
    };
    return HStack(0, {forEach(report.stats, tile)}).fixedHeight().outlinedBox(10);
}

} // namespace halvorin
