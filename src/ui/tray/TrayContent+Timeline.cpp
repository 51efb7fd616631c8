/*
 * Draws today's sensor use as a card with one row per app, a link to the apps left out and an axis
 * below. When there are no rows the card holds a note instead, worded by whether the sensors can
 * be read. Rows and axis take their ticks from the same timeline, so the marks agree.
 */
#include "ui/tray/TimelineTrack.h"
#include "ui/tray/TrayContent.h"

namespace halvorin {

namespace {

// A row's track starts after the name and the gap, at 76 + 8 = 84, and the axis is padded by the
// same sum. Changing the row's layout alone would shift the ticks away from the tracks.
constexpr double nameWidth = 76;
constexpr double nameGap = 8;

/// "camera once, microphone 3 times"
QString useSummary(const Timeline::Row& row)
{
    QStringList phrases;
    for (const Sensor sensor : allCases<Sensor>) {
        const QString word = sensor == Sensor::mic ? "microphone" : rawValue(sensor);
        // A sensor with no segments counts 0 and adds no phrase, so a row of one camera segment
        // reads just "camera once".
        if (const auto uses = std::ranges::count(row.segments, sensor, &Timeline::Segment::sensor))
            phrases.append(word + (uses == 1 ? " once" : ' ' + QString::number(uses) + " times"));
    }
    return phrases.join(", ");
}

/// An empty day is called quiet only while the sensors can be read.
QString emptyDayText(std::optional<bool> sensorsWorking)
{
    // No value means that the answer is not known yet, which differs from a known false below.
    if (!sensorsWorking)
        return "Checking the camera, microphone and screen…";
    if (!*sensorsWorking)
        return "Halvorin cannot see whether the camera, microphone or screen were used today.";
    return "No camera, microphone or screen use yet today.";
}

} // namespace

View TrayContent::timelineSection() const
{
    return VStack(Align::leading, 6,
        {
            HStack(defaultSpacing, {SectionLabel(state.timeline.title), Spacer(), SensorLegend()}).padding(4, 0),
            timelineCard().padding({.left = 10, .right = 10, .top = 10, .bottom = 8}).cardBackground(cardRadius),
        });
}

View TrayContent::timelineCard() const
{
    const Timeline& timeline = state.timeline;
    if (timeline.rows.empty())
        return EmptyNote(emptyDayText(state.sensorsWorking)).fillWidth().padding({.bottom = 2});

    // Built even when nothing is hidden; the condition below then leaves it out.
    const QString more = "and " + counted(timeline.hidden, "more app") + " today";
    return VStack(Align::leading, 7,
        {
            forEach(timeline.rows, [&](const Timeline::Row& row) { return timelineRow(row).key(row.id()); }),
            when(timeline.hidden > 0, Button(more, LinkButtonStyle{}, actions.openActivity)),
            TimelineAxis(timeline.ticks).padding({.left = nameWidth + nameGap}).accessibilityHidden(),
        });
}

View TrayContent::timelineRow(const Timeline::Row& row) const
{
    const View label = HStack(nameGap,
        {
            AppName(row.app).size(12).color(Brand::textBody).lineLimit(1).width(nameWidth, Align::leading),
            TimelineTrack(row, state.timeline.ticks),
        });
    // The tooltip and the spoken value share this text, since the track shows the uses only as a
    // drawing.
    const QString summary = useSummary(row);
    return Button(label, HoverStyle{6}, std::bind_front(actions.openApp, row.bundleID))
        .tooltip(ShownName::cleaned(row.app) + ": " + summary)
        .accessibilityLabel(ShownName::cleaned(row.app))
        .accessibilityValue(summary)
        .accessibilityHint("Opens this app's page");
}

} // namespace halvorin
