/*
 * Steers layout by wrapping a view in a node that changes the size its content is offered, the
 * size reported back or the place it gets. In a proposal either side may be missing, which leaves
 * that length to the content. The modifiers from width() to fill() all come down to one
 * FrameLimits: equal limits fix a side, and an unlimited maximum lets it fill.
 */
#include "ui/kit/core/Node.h"

#include <algorithm>

namespace halvorin {

using namespace kit;

namespace {

class PaddingNode : public NodeOf<Insets> {
    bool drawsItself() const override { return false; }
    Arrangement arrange(const Proposal& proposal) override
    {
        const Insets& insets = properties();
        const QSizeF added(insets.left + insets.right, insets.top + insets.bottom);
        const auto less = [](std::optional<double> length, double amount) {
            return length ? std::optional(std::max(0.0, *length - amount)) : std::nullopt;
        };
        // A missing length stays missing, and a short one stops at 0: with 8 on both sides, 100
        // becomes 84 and 10 becomes 0.
        const Proposal inner{less(proposal.width, added.width()), less(proposal.height, added.height())};
        // Negative insets could otherwise bring the size below zero.
        return {(content()->measure(inner).size + added).expandedTo({0, 0}),
            {{content(), inner, {insets.left, insets.top}}}};
    }
};

/// The limits of a frame along one axis.
struct Span {
    std::optional<double> min;
    std::optional<double> max;

    // The minimum wins when the limits cross: with a minimum of 50 and a maximum of 30, 40 becomes
    // 50.
    double clamped(double length) const { return std::max(min.value_or(0), std::min(length, max.value_or(unlimited))); }

    // With nothing proposed, equal limits still offer their length; differing ones offer nothing,
    // so the content chooses.
    std::optional<double> offer(std::optional<double> proposed) const
    {
        if (proposed)
            return clamped(*proposed);
        return min == max ? min : std::nullopt;
    }

    // Only a maximum makes the frame take up proposed room: content of 80 offered 300 gives 200
    // with a maximum of 200, but 80 without one. Offered 50, it stays at 80 with that maximum
    // alone, and goes down to 50 if there is also a minimum of 20.
    double answer(std::optional<double> proposed, double content) const
    {
        if (!proposed || !max)
            return clamped(content);
        return clamped(min ? *proposed : std::max(*proposed, content));
    }
};

class FrameNode : public NodeOf<FrameLimits> {
    bool drawsItself() const override { return false; }
    Arrangement arrange(const Proposal& proposal) override
    {
        const FrameLimits& limits = properties();
        const Span across{limits.minWidth, limits.maxWidth};
        const Span down{limits.minHeight, limits.maxHeight};
        Proposal inner{across.offer(proposal.width), down.offer(proposal.height)};
        // With no width proposed, content that would be 500 wide under a maximum of 300 is
        // measured again at 300, so that its height fits the width it really gets.
        if (!inner.width && across.max && content()->measure(inner).size.width() > *across.max)
            inner.width = across.max;
        const QSizeF taken = content()->measure(inner).size;
        const QSizeF size(across.answer(proposal.width, taken.width()), down.answer(proposal.height, taken.height()));
        return {size, {{content(), inner, limits.align.offset(taken, size)}}};
    }
};

class FixedSizeNode : public NodeOf<Qt::Orientations> {
    bool drawsItself() const override { return false; }
    Arrangement arrange(const Proposal& proposal) override
    {
        // The height is withheld whatever the flags, as both callers ask for vertical; the
        // horizontal flag withholds the width as well.
        return Node::arrange({properties().testFlag(Qt::Horizontal) ? std::nullopt : proposal.width, std::nullopt});
    }
};

class PriorityNode : public NodeOf<double> {
    bool drawsItself() const override { return false; }
    double layoutPriority() const override { return properties(); }
};

// Leaves arrange() alone, so the size the parent sees does not change and the neighbours stay put;
// the content may end up outside the frame.
class OffsetNode : public NodeOf<QPointF> {
    bool drawsItself() const override { return false; }
    Arrangement arrangeInFrame(const Proposal& proposal) override
    {
        return {frame().size(), {{content(), proposal, properties()}}};
    }
};

} // namespace

View View::padding(double all) const
{
    return padding(all, all);
}

View View::padding(double horizontal, double vertical) const
{
    return padding({horizontal, horizontal, vertical, vertical});
}

View View::padding(Insets insets) const
{
    return modified<PaddingNode>(*this, insets);
}

View View::frame(FrameLimits limits) const
{
    return modified<FrameNode>(*this, limits);
}

View View::frame(double width, double height, Alignment align) const
{
    return frame({width, width, height, height, align});
}

View View::width(double width, Alignment align) const
{
    return frame({.minWidth = width, .maxWidth = width, .align = align});
}

View View::height(double height, Alignment align) const
{
    return frame({.minHeight = height, .maxHeight = height, .align = align});
}

View View::maxWidth(double limit, Alignment align) const
{
    return frame({.maxWidth = limit, .align = align});
}

// Takes the whole width only where one is proposed; otherwise the frame is as wide as its content.
View View::fillWidth(Alignment align) const
{
    return maxWidth(unlimited, align);
}

View View::fillHeight(Alignment align) const
{
    return frame({.maxHeight = unlimited, .align = align});
}

View View::fill(Alignment align) const
{
    return frame({.maxWidth = unlimited, .maxHeight = unlimited, .align = align});
}

View View::fixedSize() const
{
    return modified<FixedSizeNode>(*this, Qt::Horizontal | Qt::Vertical);
}

View View::fixedHeight() const
{
    return modified<FixedSizeNode>(*this, Qt::Vertical);
}

View View::layoutPriority(double priority) const
{
    return modified<PriorityNode>(*this, priority);
}

View View::offset(double x, double y) const
{
    return modified<OffsetNode>(*this, {x, y});
}

} // namespace halvorin
