/*
 * Lays out one recorded use of a sensor as a row, led by either a button that opens the app or the
 * day.
 */
#include "ui/kit/SessionLine.h"

#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

QString sensorName(Sensor sensor)
{
    switch (sensor) {
    case Sensor::camera: return "Camera";
    case Sensor::mic: return "Microphone";
    case Sensor::screen: return "Screen";
    }
    // A new sensor needs its own case above: reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

View appButton(const MacText& name, Action open)
{
    const View label = AppName(name).size(13).medium().color(Brand::textPrimary).lineLimit(1).padding(4, 0).height(20);
    // The left padding of -4 offsets the label's own 4, so the name starts at the column's edge.
    return Button(label, HoverStyle{4}, std::move(open)).padding({.left = -4}).tooltip(ShownName::cleaned(name));
}

} // namespace

View SessionLine::body() const
{
    // `std::bind_front` stores copies of `open` and the bundle ID, so the button's action doesn't
    // refer back to this view.
    return HStack(10,
        {
            Dot(Brand::color(row.sensor), 7),
            showApp ? appButton(row.app, std::bind_front(open, row.bundleID)).width(240, Align::leading)
                    : Text(row.day).width(96, Align::leading),
            Text(sensorName(row.sensor)).width(90, Align::leading),
            Text(row.time).tabular().fixedSize(),
            when(row.locked, [] { return Pill("While locked", Tone::warn).small(); }),
            Spacer(8),
            Text(row.length).color(Brand::textSecondary).tabular().fixedSize(),
        })
        .size(12)
        .color(Brand::textBody)
        .accessibilityCombined();
}

} // namespace halvorin
