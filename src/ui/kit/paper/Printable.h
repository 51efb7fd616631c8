#pragma once

#include "ui/kit/core/View.h"

class QPainter;

namespace halvorin {

namespace kit {
class FontResolver;
class Scene;
} // namespace kit

/// A view laid out for paper: always light, with every row of its lists, and with no window.
class Printable {
public:
    /// The view is offered `width` and has its ideal height. App icons come from `files`. The pages of one document
    /// may share `fonts`; without it the view has a resolver of its own.
    Printable(const View& view, double width, const Files* files = nullptr,
        std::shared_ptr<kit::FontResolver> fonts = nullptr);
    Printable(Printable&&) noexcept;
    Printable& operator=(Printable&&) noexcept;
    ~Printable();

    QSizeF size() const;

    /// One unit of the painter is one point, so give a QPdfWriter a resolution of 72. Text stays text, which a PDF
    /// reader can select and search.
    void draw(QPainter& painter, QPointF topLeft) const;

private:
    std::unique_ptr<kit::Scene> m_scene;
};

} // namespace halvorin
