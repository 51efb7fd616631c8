/*
 * Lays a view out once, when constructed, then reports the size of that layout and paints it from
 * any corner asked for.
 */
#include "ui/kit/paper/Printable.h"

#include "ui/kit/core/Scene.h"

#include <QPainter>

namespace halvorin {

Printable::Printable(const View& view, double width, const Files* files, std::shared_ptr<kit::FontResolver> fonts)
    : m_scene(std::make_unique<kit::Scene>(
        Surroundings{.files = files, .fonts = std::move(fonts)}, [view] { return view; }, nullptr))
{
    m_scene->redraw({width, std::nullopt});
}

// Defaulted here, where kit::Scene is complete, since the header only declares it and unique_ptr
// must see the whole type to delete it.
Printable::Printable(Printable&&) noexcept = default;
Printable& Printable::operator=(Printable&&) noexcept = default;
Printable::~Printable() = default;

QSizeF Printable::size() const
{
    return m_scene->top().frame().size();
}

void Printable::draw(QPainter& painter, QPointF topLeft) const
{
    painter.save();
    painter.translate(topLeft);
    m_scene->paint(painter);
    painter.restore();
}

} // namespace halvorin
