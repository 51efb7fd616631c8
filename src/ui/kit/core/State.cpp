/*
 * Wraps builder functions in nodes that run them again when something they depend on changes: an
 * observed value, the context, the frame's size or a gliding number. Reader is withStorage with
 * the storage left unused, so both go through BuilderNode, whose observer notes what the function
 * reads. The geometry and animated nodes pass their functions on to a Reader child, so what those
 * functions read is tracked by the child.
 */
#include "ui/kit/core/State.h"

#include "ui/kit/core/Tween.h"

namespace halvorin {

using namespace kit;

namespace {

class BuilderNode : public NodeOf<std::function<View(std::any&, const ViewContext&)>> {
    bool drawsItself() const override { return false; }
    bool isShown() const override { return !children().empty(); }

    void rebuild() override
    {
        const View view = m_observer.track([this] { return properties()(m_storage, context()); });
        setChildren({single(view)}, context());
    }

    std::any m_storage;
    Observer m_observer{[this] { invalidate(); }};
};

class GeometryNode : public ContainerOf<std::function<View(QSizeF)>> {
    bool drawsItself() const override { return false; }
    void rebuild() override { m_built = {}; }

    Arrangement arrange(const Proposal& proposal) override
    {
        return {{proposal.width.value_or(0), proposal.height.value_or(0)}};
    }

    Arrangement arrangeInFrame(const Proposal&) override
    {
        const QSizeF size = frame().size();
        // QSizeF() is -1 by -1, so after rebuild() has reset m_built even a frame of 0 by 0 counts
        // as new and gets its children; an unchanged size keeps them.
        if (std::exchange(m_built, size) != size)
            setChildren({Reader([build = properties(), size](const ViewContext&) { return build(size); })}, context());
        return Node::arrange(Proposal::exactly(size));
    }

    QSizeF m_built;
};

struct Animated {
    double target;
    Animation animation;
    std::function<View(double)> build;
};

class AnimatedNode : public NodeOf<Animated> {
    void rebuild() override
    {
        // Each step of the glide invalidates this node and leads back here with the same target,
        // which moveTo() ignores, so the glide runs on and value() supplies the next step.
        m_tween.moveTo(properties().target, children().empty() ? Animation() : properties().animation);
        setChildren({Reader([build = properties().build, value = m_tween.value()](
                                const ViewContext&) { return build(value); })},
            context());
    }

    Tween m_tween{*this};
};

} // namespace

View kit::withStorage(std::function<View(std::any&, const ViewContext&)> build)
{
    return makeView<BuilderNode>(std::move(build));
}

View Reader(std::function<View(const ViewContext&)> build)
{
    return withStorage([build = std::move(build)](std::any&, const ViewContext& context) { return build(context); });
}

View GeometryReader(std::function<View(QSizeF)> build)
{
    return makeView<GeometryNode>(std::move(build));
}

View animated(double target, Animation animation, std::function<View(double)> build)
{
    return makeView<AnimatedNode>({target, animation, std::move(build)});
}

} // namespace halvorin
