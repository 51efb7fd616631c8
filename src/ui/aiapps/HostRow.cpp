/*
 * Builds one row of a host list and the small chart inside it. HostRow hands the points to
 * Sparkline, which keeps its own copy and has plot turn them into a line at each painting, when
 * the size is known.
 */
#include "ui/aiapps/HostRow.h"

#include "ui/kit/Kit.h"

#include <QPainter>

#include <algorithm>

namespace halvorin {

namespace {

/// Needs two points or more.
QPolygonF plot(const std::vector<qint64>& points, QSizeF size)
{
    constexpr double margin = 2;
    const double step = size.width() / double(points.size() - 1);
    // The floor of 1 avoids a division by zero when all counts are 0. At height 22 with a largest
    // count of 9, a unit is 18 / 9 = 2, so that count lands at y = 22 - 2 - 18 = 2.
    const double unit = (size.height() - 2 * margin) / double(std::max<qint64>(1, std::ranges::max(points)));
    QPolygonF line;
    for (const qint64 value : points)
        line.append({double(line.size()) * step, size.height() - margin - double(value) * unit});
    return line;
}

} // namespace

View HostRow(const AIAppState::Host& host)
{
    const View name = HStack(6,
        {
            Text(host.host).monospaced().color(Brand::textBody).lineLimit(1, Truncation::middle).tooltip(host.host),
            when(host.isNew, Pill("New", Tone::warn).small()),
        });
    const View count = Text(host.countText).tabular().color(Brand::textSecondary).fixedSize();
    const View row = HStack(12,
        {
            name,
            Spacer(0),
            Sparkline(host.points).frame(96, 22),
            count.frame({.minWidth = 84, .align = Align::trailing}),
        });
    return VStack(0, {ReadableBlock(row.size(12).padding(0, 7), 4), Divider(Brand::faintLine)}).key(host.id());
}

View Sparkline(std::vector<qint64> points)
{
    return Canvas([points = std::move(points)](QPainter& painter, QSizeF size, const Theme& theme) {
        // A single point would make plot divide by zero, and an empty list has no largest value.
        if (points.size() < 2)
            return;
        const QPolygonF line = plot(points, size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Brand::okFill.resolved(theme));
        // Two bottom corners close the line into an area.
        painter.drawPolygon(QPolygonF(line) << QPointF(size.width(), size.height()) << QPointF(0, size.height()));
        painter.setPen(QPen(Brand::accent.resolved(theme), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    });
}

} // namespace halvorin
