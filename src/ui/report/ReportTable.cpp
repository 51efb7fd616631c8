/*
 * Styles the header, row and footer of the report's boxed lists; the footer is itself built as a
 * row, and so gets the same divider above it.
 */
#include "ui/report/ReportTable.h"

#include "ui/kit/Kit.h"

namespace halvorin {

View TableHeader(const QString& text)
{
    return Text(text)
        .size(11.5)
        .semibold()
        .color(Brand::textSecondary)
        .fillWidth()
        .padding(16, 9)
        .background(Brand::tableHeaderFill);
}

View TableRow(const View& line, Action action)
{
    return VStack(Align::leading, 0, {Divider(Brand::faintLine), action ? Button(line, HoverStyle{}, action) : line});
}

View TableFooter(const QString& title, Action action)
{
    return TableRow(Text(title).size(12.5).medium().color(Brand::accent).fillWidth().padding(16, 8), std::move(action));
}

} // namespace halvorin
