/*
 * Builds the sidebar: a row for each visible section, then the feedback button and the note on how
 * long history is kept, pushed to the bottom by a spacer. sidebar() reads the current place from
 * the navigation, marks the matching row and gives each row the action that goes to its section.
 * The number beside a title comes from badge(), which reads the report alone, so it does not
 * depend on the place shown.
 */
#include "ui/kit/Kit.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

namespace {

using Section = ReportContent::Section;

View reviewBadge(qint64 count)
{
    return Text(QString::number(count))
        .size(11)
        .bold()
        .color(Brand::onAmber)
        .padding(6, 0)
        .frame({.minHeight = 17})
        .background(Brand::amber, capsule)
        .accessibilityLabel(QString::number(count) + " to review");
}

// Zero gives no badge at all, so an empty section shows just its title.
View countBadge(qint64 count)
{
    return when(count > 0, Text(QString::number(count)).size(12).color(Brand::textMuted));
}

// Alerts that wait for review take the badge over from the plain count: with 5 alerts this week
// and 2 to review it shows an amber 2, not a 5. Sections without a count fall to the default and
// get an empty view.
View badge(Section section, const WeeklyReport& report)
{
    switch (section) {
    case Section::alerts:
        return report.toReview.empty() ? countBadge(std::ssize(report.alerts))
                                       : reviewBadge(std::ssize(report.toReview));
    case Section::aiApps: return countBadge(std::ssize(report.aiApps));
    case Section::apps: return countBadge(report.allAppsCount);
    default: return {};
    }
}

View sectionRow(Section section, bool selected, const View& badge, Action show)
{
    const View title = Text(rawValue(section))
                           .weight(selected ? Weight::semibold : Weight::medium)
                           .color(selected ? Brand::okText : Brand::textBody);
    const View label = HStack(defaultSpacing, {title, Spacer(), badge}).padding(10, 0).height(30);
    return Button(label, HoverStyle{7, selected}, std::move(show))
        .accessibilitySelected(selected)
        .key(rawValue(section));
}

View footnote(const QString& symbol, const QString& text)
{
    return HStack(7, {Symbol(symbol).size(11).medium(), Text(text)}).size(11.5);
}

View feedbackButton(const QString& address, Action send)
{
    const View label =
        footnote("envelope", "Beta · Send feedback").medium().color(Brand::accent).padding(8, 0).height(26);
    return Button(label, HoverStyle{6}, std::move(send)).tooltip("Opens an email to " + address + " in your mail app");
}

View daysKeptBadge(int days)
{
    return footnote("lock", QString::number(days) + " days kept on this Mac")
        .color(Brand::textSecondary)
        .padding(8)
        .tooltip("History stays on this Mac and is kept in whole weeks. Change how long in Settings › History.");
}

} // namespace

// Keeps the order of allCases, which is thus the order of the rows; connections are dropped when
// the report has none.
std::vector<Section> ReportContent::visibleSections() const
{
    std::vector sections(allCases<Section>.begin(), allCases<Section>.end());
    if (!report().hasConnections)
        std::erase(sections, Section::connections);
    return sections;
}

View ReportContent::sidebar() const
{
    const auto row = [this, current = navigation().currentPlace().section](Section section) {
        return sectionRow(section, section == current, badge(section, report()), showSection(section));
    };
    return VStack(Align::leading, 2,
        {
            forEach(visibleSections(), row),
            Spacer(),
            when(bool(actions().sendFeedback), feedbackButton(m_inputs->feedbackAddress, actions().sendFeedback)),
            daysKeptBadge(report().historyDays),
        })
        .padding(10, 14)
        .width(200)
        .background(Brand::chromeBackground);
}

} // namespace halvorin
