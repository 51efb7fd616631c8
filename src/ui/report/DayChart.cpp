/*
 * Draws the week's sensor sessions as stacked bars over a grid of three lines, one column per day.
 * One scale is worked out from the busiest day and handed to all columns, so that their heights
 * can be compared. The grid, the columns and the note for an unused week are layers of one stack.
 */
#include "ui/report/DayChart.h"

#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

using Day = WeeklyReport::Day;

constexpr double areaHeight = 138;
constexpr double gridGap = 57;
// Together with a column's label of 16 points and two gaps of 6 this makes the 138 of areaHeight,
// so change these numbers together.
constexpr double tallestBar = 110;
constexpr double tallestSession = 12;
constexpr double thinnestSegment = 2;

int peakOf(const std::vector<Day>& days)
{
    int peak = 0;
    for (const Day& day : days)
        peak = std::max(peak, day.camera + day.mic + day.screen);
    return peak;
}

View grid()
{
    const View line = Divider(Brand::trackFill.opacity(0.7));
    return VStack(gridGap, {line, line, Divider()});
}

View unusedNote()
{
    // Its fill keeps the middle line of the grid from striking it out.
    return EmptyNote("Not used this week").padding(8, 0).background(Brand::windowBackground).padding({.top = 48});
}

View bar(const Day& day, double pointsPerSession)
{
    const auto segment = [&](Sensor sensor, int sessions) {
        // At 0.5 points per session a single session would be a hairline, so it gets 2 points. A
        // sensor without sessions gets no segment, whatever this height is.
        const double height = std::max(thinnestSegment, sessions * pointsPerSession);
        return when(sessions > 0, Rectangle(Brand::color(sensor)).frame(20, height));
    };
    const View segments = VStack(
        0, {segment(Sensor::screen, day.screen), segment(Sensor::mic, day.mic), segment(Sensor::camera, day.camera)});
    return segments.clipped({4, 0});
}

View column(const Day& day, double pointsPerSession)
{
    // Starts with the bare camera number, as the tooltip and the spoken value put "camera" before
    // it in different case.
    const QString counts = QString("%1, microphone %2, screen %3")
                               .arg(QString::number(day.camera), QString::number(day.mic), QString::number(day.screen));
    // Every column is as high as the area, so that a screen reader's review of the window finds the days on one line.
    const View label = Text(day.label).size(11).color(Brand::textSecondary).height(16);
    return VStack(6, {Spacer(0), bar(day, pointsPerSession), label})
        .frame({.maxWidth = unlimited, .minHeight = areaHeight, .maxHeight = areaHeight})
        .tooltip(day.label + ": camera " + counts)
        .accessibilityLabel(day.label)
        .accessibilityValue("Camera " + counts)
        .key(day.id());
}

} // namespace

View ReportDayChart::body() const
{
    const int peak = peakOf(report.days);
    // A quiet week keeps low bars: a peak of 5 sessions gives 12 points each, 60 in all. From a
    // peak of 10 the bar's height decides, so 22 sessions get 5 points each. The 1 prevents a
    // division by zero in an empty week.
    const double pointsPerSession = std::min(tallestSession, tallestBar / std::max(1, peak));
    const View columns = forEach(report.days, [&](const Day& day) { return column(day, pointsPerSession); });
    const View area = ZStack(Align::top,
        {
            grid(),
            HStack(Align::bottom, 0, {columns}).height(areaHeight, Align::bottom),
            when(peak == 0, unusedNote()),
        });

    return VStack(Align::leading, 10,
        {
            HStack(defaultSpacing, {SectionLabel("Activity by day").fixedSize(), Spacer(), SensorLegend()}),
            area.accessibilityGroup("Daily camera, microphone and screen use from Monday to Sunday"),
        })
        .padding({.left = 16, .right = 16, .top = 14, .bottom = 12});
}

} // namespace halvorin
