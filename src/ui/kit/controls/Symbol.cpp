#include "ui/kit/controls/Symbol.h"

#include "ui/kit/core/Node.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace halvorin {

using namespace kit;

namespace {

constexpr std::pair<const char*, const char*> drawings[] = {
#include "SymbolDrawings.inc"
};

/// The side of the square in which the icons are drawn.
constexpr int grid = 16;

struct Glyph {
    std::vector<QPainterPath> paths;
    QRectF ink;
    /// Thickening a solid icon would only close up what is cut out of it.
    bool solid = false;
};

/// Collects the outlines of a drawing, which can then be filled in any colour and thickened to any weight.
class Tracer : public QPaintDevice, QPaintEngine {
public:
    static Glyph trace(const char* svg)
    {
        Tracer tracer;
        QPainter painter(&tracer);
        QSvgRenderer(QByteArray(svg)).render(&painter, QRectF(0, 0, grid, grid));
        return tracer.m_glyph;
    }

private:
    Tracer()
        : QPaintEngine(AllFeatures)
    {
    }

    QPaintEngine* paintEngine() const override { return const_cast<Tracer*>(this); }
    int metric(PaintDeviceMetric metric) const override
    {
        return metric == PdmDevicePixelRatio      ? 1
            : metric == PdmDevicePixelRatioScaled ? int(devicePixelRatioFScale())
                                                  : grid;
    }

    Type type() const override { return User; }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    /// The Bootstrap icons are outlines to fill; our own drawings may also have lines, which become outlines here.
    void drawPath(const QPainterPath& path) override
    {
        if (painter()->brush().style() != Qt::NoBrush)
            add(path);
        if (const QPen pen = painter()->pen(); pen.style() != Qt::NoPen)
            add(QPainterPathStroker(pen).createStroke(path));
    }

    void add(const QPainterPath& path)
    {
        m_glyph.ink |= m_glyph.paths.emplace_back(painter()->transform().map(path)).boundingRect();
    }

    Glyph m_glyph;
};

const Glyph* glyphNamed(const QString& name)
{
    static const auto glyphs = [] {
        std::map<QString, Glyph> traced;
        for (const auto& [name, svg] : drawings)
            traced.emplace(name, Tracer::trace(svg)).first->second.solid = QByteArrayView(name).endsWith(".fill");
        return traced;
    }();
    const auto found = glyphs.find(name);
    return found == glyphs.end() ? nullptr : &found->second;
}

/// What a weight adds to the icons' lines, which are one unit of the grid wide.
double thickening(Weight weight)
{
    switch (weight) {
    case Weight::regular: return 0.15;
    case Weight::medium: return 0.3;
    case Weight::semibold: return 0.5;
    case Weight::bold: return 1.1;
    case Weight::heavy: return 1.7;
    }
    Q_UNREACHABLE();
}

class SymbolNode : public NodeOf<const Glyph*> {
    double scale() const { return context().text.size * 1.08 / grid; }

    Arrangement arrange(const Proposal&) override
    {
        if (!properties())
            return {};
        const QSizeF size(std::ceil((properties()->ink.width() + 1) * scale()), std::ceil(grid * scale()));
        return {.size = size};
    }

    void draw(QPainter& painter) override
    {
        if (!properties())
            return;
        const QColor color = context().color.resolved(context().theme);
        painter.save();
        painter.translate(frame().center());
        painter.scale(scale(), scale());
        painter.translate(-properties()->ink.center());
        painter.setBrush(color);
        const Qt::PenStyle outline = properties()->solid ? Qt::NoPen : Qt::SolidLine;
        painter.setPen(QPen(color, thickening(context().text.weight), outline, Qt::RoundCap, Qt::RoundJoin));
        for (const QPainterPath& path : properties()->paths)
            painter.drawPath(path);
        painter.restore();
    }
};

} // namespace

View Symbol(const QString& name)
{
    return makeView<SymbolNode>(glyphNamed(name));
}

QStringList symbolNames()
{
    QStringList names;
    for (const auto& [name, svg] : drawings)
        names.append(name);
    return names;
}

} // namespace halvorin
