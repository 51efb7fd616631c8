/*
 * Puts the whole tray together: a fixed header and footer with a scrolling middle whose height is
 * capped. The middle starts with the alert and the notices, and adds the live tiles, the AI apps
 * and the timeline only while watching is on. The tray's state is only read here; clicks leave
 * through the actions or change the choices.
 */
#include "ui/tray/TrayContent.h"

namespace halvorin {

namespace {

View aiCounts(int found, int toReview)
{
    // The two counts are tested apart: 3 and 1 give "3 found · 1 to review", 3 and 0 give "3
    // found", and 0 and 0 give "None found".
    std::vector<TextRun> runs = {{found > 0 ? QString::number(found) + " found" : "None found"}};
    if (toReview > 0) {
        runs.push_back({" · "});
        runs.push_back({QString::number(toReview) + " to review", Brand::warnText, Weight::medium});
    }
    return StyledText(runs).size(12).color(Brand::textSecondary);
}

View menuRow(const QString& title, const QString& note, Action action)
{
    const View label = HStack(defaultSpacing, {Text(title), Spacer(), Text(note).size(12).color(Brand::textSecondary)});
    return Button(label, MenuRowStyle{}, std::move(action));
}

} // namespace

// The scroll area's -8 undoes the tray's own padding of 8, and the sections get 8 back inside it,
// so the cards still stand 8 from the edge. These three numbers must change together.
View TrayContent::body() const
{
    // The scroll view reaches the tray's edges, so that it cuts off no shadow and its bar covers no card.
    const View scrollArea =
        CappedHeight(scrollLimit, ScrollView(sections().padding(8, 1))).padding({.left = -8, .right = -8});
    // A popup has no frame, so the border is what parts it from a window of its own colour.
    return VStack(Align::leading, 10, {header().padding({.left = 6, .right = 6, .top = 6}), scrollArea, footer()})
        .padding(8)
        .width(360)
        .background(Brand::trayBackground)
        .border(Brand::line);
}

View TrayContent::sections() const
{
    // A lambda and not a finished group, so these views are not built at this point.
    const auto watched = [&] { return Group({rightNow(), aiAppsRow(), timelineSection()}); };
    return VStack(Align::leading, 10, {alertSection(), noticesCard(), when(!state.notWatching, watched)})
        .accessibilityStatus(alertStatus());
}

View TrayContent::aiAppsRow() const
{
    const View label = HStack(9,
        {
            RobotGlyph(Brand::accent, 1.3).frame(14, 14).frame(22, 22).background(Brand::okFill, 6),
            Text("AI apps"),
            Spacer(0),
            aiCounts(state.aiActive, state.aiNew),
            Symbol("chevron.right").size(10).bold().color(Brand::textFaint),
        });
    return Button(label.padding(10, 9), HoverStyle{cardRadius}, actions.openAIApps).cardBackground(cardRadius);
}

View TrayContent::footer() const
{
    // One constant serves both the text shown and the shortcut itself, so they cannot drift apart.
    constexpr QKeyCombination settingsKeys = Qt::CTRL | Qt::Key_Comma;
    return VStack(0,
        {
            Divider().padding({.bottom = 6}),
            menuRow("Open Weekly Report", "Next " + state.reportDate, actions.openReport)
                .accessibilityLabel("Open Weekly Report. Next report " + state.reportDate),
            menuRow("Settings…", keyNames.shortcut(settingsKeys), actions.openSettings).shortcut(settingsKeys),
        });
}

} // namespace halvorin
