/*
 * Makes views and the modifiers that change the context flowing down to what they wrap. Such a
 * modifier puts a ContextNode around the view, with a small function that edits the context when
 * the node rebuilds. Outer nodes rebuild their children with the edited context, so the modifier
 * nearest to a text acts last and wins.
 */
#include "ui/kit/core/View.h"

#include "ui/kit/core/Node.h"

namespace halvorin {

using namespace kit;

namespace {

class ContextNode : public NodeOf<std::function<void(ViewContext&)>> {
    bool drawsItself() const override { return false; }
    void rebuild() override
    {
        // Edits a copy, so the change reaches the children but neither this node's own context nor
        // its siblings.
        ViewContext inner = context();
        properties()(inner);
        setChildren(description().children, inner);
    }
};

template <typename Value>
View withText(const View& view, Value TextStyle::*member, Value value)
{
    return modified<ContextNode>(view, [member, value](ViewContext& context) { context.text.*member = value; });
}

} // namespace

View::View(std::shared_ptr<const Description> description, QString key)
    : m_description(std::move(description))
    , m_key(std::move(key))
{
}

View Group(std::vector<View> views)
{
    // Also true of an empty list, so a Group of nothing is an empty view and takes no spacing.
    if (std::ranges::all_of(views, &View::isEmpty))
        return {};
    // No makeNode is set, and that is how kit::single() tells a Group from other views.
    return View(std::make_shared<const Description>(Description{.children = std::move(views)}));
}

View View::key(QString key) const
{
    // Shares the description instead of wrapping it, so a second key replaces the first.
    return View(m_description, std::move(key));
}

View View::key(qint64 key) const
{
    return View(m_description, QString::number(key));
}

View View::size(double points) const
{
    return withText(*this, &TextStyle::size, points);
}

View View::weight(Weight weight) const
{
    return withText(*this, &TextStyle::weight, weight);
}

View View::color(Color color) const
{
    return modified<ContextNode>(*this, [color](ViewContext& context) { context.color = color; });
}

View View::monospaced(bool on) const
{
    return withText(*this, &TextStyle::monospaced, on);
}

View View::tabular() const
{
    return withText(*this, &TextStyle::tabular, true);
}

View View::tracking(double points) const
{
    return withText(*this, &TextStyle::tracking, points);
}

View View::lineSpacing(double points) const
{
    return withText(*this, &TextStyle::lineSpacing, points);
}

View View::lineLimit(int lines, Truncation truncation) const
{
    return modified<ContextNode>(*this, [lines, truncation](ViewContext& context) {
        // Sets both, so an inner lineLimit(1) also puts an outer Truncation::middle back to tail.
        context.text.lineLimit = lines;
        context.text.truncation = truncation;
    });
}

View View::minimumScale(double fraction) const
{
    return withText(*this, &TextStyle::minimumScale, fraction);
}

View View::textAlignment(TextAlignment alignment) const
{
    return withText(*this, &TextStyle::alignment, alignment);
}

View View::selectable() const
{
    return modified<ContextNode>(*this, [](ViewContext& context) { context.selectable = true; });
}

View View::focusable() const
{
    return modified<ContextNode>(*this, [](ViewContext& context) { context.selectable = context.focusable = true; });
}

View View::readByLine() const
{
    return modified<ContextNode>(*this, [](ViewContext& context) { context.selectable = context.readByLine = true; });
}

View View::disabled(bool disabled) const
{
    // Only ever switches off: disabled(false) inside a disabled view leaves it disabled.
    return modified<ContextNode>(*this, [disabled](ViewContext& context) { context.enabled &= !disabled; });
}

View View::accessibilityHidden(bool hidden) const
{
    return modified<ContextNode>(*this, [hidden](ViewContext& context) { context.accessible &= !hidden; });
}

} // namespace halvorin
