/*
 * Draws one app's row of sensor bars and the axis of hour labels. Both place things by multiplying
 * a position, given as a fraction, by the width they get, which is what keeps labels and marks in
 * line. The track paints its base line first, then the hour marks, then the bars, so the bars lie
 * on top.
 */
#include "ui/tray/TimelineTrack.h"

#include "ui/kit/Kit.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <ranges>

namespace halvorin {

namespace {

constexpr double trackHeight = 14;
constexpr double barHeight = 4;
/// A label centred closer to the end than this would run into "now".
constexpr double roomForNow = 42;

// Bars are 4 high and the tops 4.5 apart, which leaves half a point between lanes. At scale 1,
// onPixel() turns 0.5, 5 and 9.5 into 0, 5 and 10.
double laneTop(Sensor sensor)
{
    switch (sensor) {
    case Sensor::camera: return 0.5;
    case Sensor::mic: return 5;
    case Sensor::screen: return 9.5;
    }
    Q_UNREACHABLE();
}

/// Halves go to the even pixel, which keeps the three lanes evenly spaced at scale 1.
double onPixel(double points, const QPainter& painter)
{
    const double scale = painter.device()->devicePixelRatioF();
    return std::nearbyint(points * scale) / scale;
}

} // namespace

View TimelineTrack(const Timeline::Row& row, const std::vector<Timeline::Tick>& ticks)
{
    // The segments and ticks are copied into the function, since painting happens after the
    // caller's row may be gone.
    const auto paint = [segments = row.segments, ticks](QPainter& painter, QSizeF size, const Theme& theme) {
        const double width = size.width();
        const double hairline = Brand::hairline();
        painter.fillRect(QRectF(0, onPixel(6.5, painter), width, hairline), Brand::trackFill.resolved(theme));
        // The first tick gets a label on the axis but no mark here.
        for (const Timeline::Tick& tick : ticks | std::views::drop(1)) {
            const QRectF mark(onPixel(tick.position * width, painter), 0, hairline, trackHeight);
            painter.fillRect(mark, Brand::trackFill.opacity(0.8).resolved(theme));
        }
        for (const Timeline::Segment& use : segments) {
            // A short use is widened to the bar's height so that it stays visible: 0.005 of a
            // width of 300 is 1.5, drawn as 4.
            const QRectF bar(use.start * width, onPixel(laneTop(use.sensor), painter),
                std::max(barHeight, use.width * width), barHeight);
            painter.fillPath(capsule.outline(bar), Brand::color(use.sensor).resolved(theme));
        }
    };
    return Canvas(paint).height(trackHeight);
}

View TimelineAxis(const std::vector<Timeline::Tick>& ticks)
{
    const auto labels = [ticks](QSizeF size) {
        const auto label = [&](const Timeline::Tick& tick, size_t index) {
            const double x = tick.position * size.width();
            const Alignment onMark = index == 0 ? Align::leading : Align::center;
            // At a width of 300 the limit is 258, so a tick at 0.85 (255) is labelled and one at
            // 0.9 (270) is not. The frame of width 0 lets the text centre on its mark; the first
            // label starts at its mark instead, so it is not cut off at the left.
            return when(x <= size.width() - roomForNow, Text(tick.label).fixedSize().width(0, onMark).offset(x, 0));
        };
        return ZStack(Align::topLeading, {forEach(ticks, label)});
    };
    return GeometryReader(labels)
        .overlay(Text("now").semibold().color(Brand::textPrimary), Align::topTrailing)
        .size(11)
        .tabular()
        .color(Brand::textSecondary)
        .height(13);
}

} // namespace halvorin
