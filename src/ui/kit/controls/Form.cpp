/*
 * Lays out settings pages as a scrolling column of titled boxes, with helpers for the usual kinds
 * of rows. A section flattens its views into rows and counts them on the way, which is how it
 * knows where a dividing line belongs.
 */
#include "ui/kit/controls/Form.h"

#include "ui/kit/controls/Symbol.h"
#include "ui/kit/core/Node.h"
#include "ui/kit/layout/ScrollView.h"
#include "ui/kit/layout/Shapes.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

namespace halvorin {

namespace {

// Used for the rows, the header and the footer, so that their texts share one leading edge.
constexpr double rowInset = 12;
constexpr double boxRadius = 9;
constexpr double labelGap = 16;

/// Keeps the groups and keys of `views`, so that no row loses its identity when another comes or goes.
View asRows(const std::vector<View>& views, int& count)
{
    // `count` belongs to the caller and is held by reference, so the callback must run in order
    // and before `forEach` returns.
    return forEach(views, [&count](const View& view) {
        // An empty view takes no number, and so gets no line.
        if (view.isEmpty())
            return view;
        // A view that makes no node is a group, and its children become rows with the count
        // running on. For A and a group of B and C the counts are 0, 1 and 2, so B and C get a
        // line above them and A none.
        if (!view.description()->makeNode)
            return asRows(view.description()->children, count).key(view.key());
        return view.padding(0, 7)
            .frame({.maxWidth = unlimited, .minHeight = 38, .align = Align::leading})
            .overlay(when(count++ > 0, Divider(Brand::faintLine)), Align::top);
    });
}

} // namespace

View Form(std::vector<View> sections)
{
    return ScrollView(VStack(18, std::move(sections)).padding({.left = 20, .right = 20, .top = 16, .bottom = 20}));
}

View FormSection::body() const
{
    int count = 0;
    const View box = asRows(rows, count)
                         .padding(rowInset, 0)
                         .background(Brand::chromeBackground, boxRadius)
                         .border(Brand::faintLine, boxRadius);
    const View title = Text(header).semibold().accessibilityRole(QAccessible::Heading);
    return VStack(
        Align::leading, 8, {when(!header.isEmpty(), title.padding(rowInset, 0)), box, footer.padding(rowInset, 0)})
        .fillWidth();
}

View LabeledContent(const View& label, const View& control)
{
    // The label takes all the spare width, which pushes the control to the trailing edge.
    return HStack(labelGap, {label.padding(0, 3).fillWidth(), control.fixedSize()});
}

View LabeledValue(const View& label, const QString& value, Color color)
{
    const View text = Text(value).color(color).textAlignment(TextAlignment::trailing);
    // The label is served first and the value wraps in what is left. The stack's own spacing is 0,
    // so the spacer alone sets the gap.
    return HStack(0, {label.layoutPriority(1), Spacer(labelGap), text}).accessibilityCombined();
}

View Label(const QString& title, const QString& symbol, Color symbolColor)
{
    // The fixed symbol column is what lines up the titles.
    return HStack(defaultSpacing, {Symbol(symbol).color(symbolColor).width(20), Text(title)});
}

View Footnote(const QString& text)
{
    return Text(text).size(11).lineSpacing(1).color(Brand::textSecondary);
}

} // namespace halvorin
