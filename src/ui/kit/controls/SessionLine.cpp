/*
 * Lays out one session as a row of fixed and flexible columns, and words it for screen readers.
 * `showApp` decides the second column, an app button or the day, and with it whether the row is
 * read as one composed sentence or as its combined texts.
 */
#include "ui/kit/controls/SessionLine.h"

#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/controls/Components.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

namespace halvorin {

namespace {

QString sensorName(Sensor sensor)
{
    switch (sensor) {
    case Sensor::camera: return "Camera";
    case Sensor::mic: return "Microphone";
    case Sensor::screen: return "Screen";
    }
    Q_UNREACHABLE();
}

View appButton(const MacText& name, Action open)
{
    const View label = AppName(name).size(13).medium().color(Brand::textPrimary).lineLimit(1).padding(4, 0).height(20);
    // The outer -4 cancels the label's own padding on the left, so the name lines up with unpadded
    // text while the button reaches past it. The tooltip gives the name in full where one line
    // cuts it short.
    return Button(label, HoverStyle{4}, std::move(open)).padding({.left = -4}).tooltip(ShownName::cleaned(name));
}

/// A line that names the app stands under its day, which it says too: "Meet, Camera, Mon 2 Mar, 10:04, 5 min".
QString spokenLine(const SessionRow& row)
{
    QStringList rest{sensorName(row.sensor), row.day, row.time, row.locked ? "While locked" : QString(), row.length};
    // Drops the part left empty when the session was not locked, which would otherwise be read as
    // a doubled comma. A locked one reads "10:04, While locked, 5 min".
    rest.removeAll(QString());
    return ShownName::withName(row.app, ", " + rest.join(", ")).text();
}

} // namespace

View SessionLine::body() const
{
    // `open` is used only with `showApp`, so a line that shows the day may leave it empty.
    const View line = HStack(10,
        {
            Dot(Brand::color(row.sensor), 7),
            showApp ? appButton(row.app, std::bind_front(open, row.bundleID))
                          .accessibilityLabel(spokenLine(row))
                          .width(240, Align::leading)
                    : Text(row.day).width(96, Align::leading),
            Text(sensorName(row.sensor)).width(90, Align::leading),
            Text(row.time).tabular().fixedSize(),
            when(row.locked, [] { return Pill("While locked", Tone::warn).small(); }),
            Spacer(8),
            Text(row.length).color(Brand::textSecondary).tabular().fixedSize(),
        })
                          .size(12)
                          .color(Brand::textBody);
    return showApp ? line.accessibilityLabel(spokenLine(row)) : line.accessibilityCombined();
}

} // namespace halvorin
