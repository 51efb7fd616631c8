/*
 * Lays out children in rows, columns, layers, weighted grids and wrapping lines. The containers of
 * several children start from slotsFor(), settle what each slot is proposed, measure it through
 * sizeOf() and then set its offset. In arrange() a side of the proposal may be open; stacks and
 * ZStacks close it in arrangeInFrame() with the size they measured, so that children can stretch
 * to it.
 */
#include "ui/kit/layout/Stacks.h"

#include "ui/kit/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

namespace halvorin {

using namespace kit;

namespace {

using Slot = Arrangement::Slot;

/// An arrangement with a slot for each child that takes part in the layout.
Arrangement slotsFor(const Node& container, const Proposal& proposal)
{
    Arrangement arrangement;
    for (const auto& child : container.children()) {
        // An empty child gets no slot, and therefore no spacing around it either.
        if (!child->isEmpty())
            arrangement.children.append({child.get(), proposal});
    }
    return arrangement;
}

QSizeF sizeOf(const Slot& slot)
{
    // Measures with the slot's present proposal, so a caller must set that first.
    return slot.child->measure(slot.proposal).size;
}

struct Stack {
    Qt::Orientation axis;
    Alignment align;
    double spacing;
};

class StackNode : public ContainerOf<Stack> {
    bool drawsItself() const override { return false; }

public:
    bool isHorizontal() const { return properties().axis == Qt::Horizontal; }

private:
    double along(QSizeF size) const { return isHorizontal() ? size.width() : size.height(); }
    double across(QSizeF size) const { return isHorizontal() ? size.height() : size.width(); }
    // Gives a reference, so that offer() and arrangeInFrame() can write to the side of the
    // proposal that lies along or across the axis.
    std::optional<double>& along(Proposal& proposal) const { return isHorizontal() ? proposal.width : proposal.height; }
    std::optional<double>& across(Proposal& proposal) const
    {
        return isHorizontal() ? proposal.height : proposal.width;
    }

    /// Offers the slot `length`, and gives the length that it takes.
    double offer(Slot& slot, double length) const
    {
        // The length stays in the slot. The last offer made to a child is the one that lineUp()
        // measures and that the child is laid out with.
        along(slot.proposal) = length;
        return along(sizeOf(slot));
    }

    Arrangement arrange(const Proposal& proposal) override
    {
        Arrangement arrangement = slotsFor(*this, proposal);
        const std::span<Slot> row(arrangement.children.data(), arrangement.children.size());
        // The steps below need a first slot and at least one child to count gaps from.
        if (row.empty())
            return arrangement;
        const double gaps = properties().spacing * double(row.size() - 1);
        const auto room = along(row.front().proposal);
        // Room is shared only when there is a definite amount of it. Otherwise the children keep
        // the stack's own proposal: a single child gets the whole offer, and an open, zero or
        // infinite offer is passed on to each.
        if (row.size() > 1 && room && *room > 0 && std::isfinite(*room))
            share(row, *room - gaps);
        arrangement.size = lineUp(row);
        return arrangement;
    }

    /// Children that can stretch across the stack do so once its size is known.
    Arrangement arrangeInFrame(const Proposal& proposal) override
    {
        Proposal settled = proposal;
        // A row without an offered height whose children are 20 and 30 high is arranged again with
        // 30, which a child that fills its height then takes.
        across(settled) = across(settled).value_or(across(measure(proposal).size));
        return arrange(settled);
    }

    void share(std::span<Slot> row, double room) const
    {
        // `least` is the length taken when offered nothing, and `flexibility` is how much more the
        // child takes when offered unlimited length.
        struct Claim {
            Slot* slot;
            double priority;
            double least;
            double flexibility;
        };
        std::vector<Claim> claims;
        for (Slot& slot : row) {
            const double least = offer(slot, 0);
            claims.push_back({&slot, slot.child->layoutPriority(), least, offer(slot, unlimited) - least});
        }
        // Higher priority goes first, and among equals the least flexible, so that what a rigid
        // child leaves over goes to the others. With 300 for three equals, one that takes only 60
        // of its 100 leaves 120 for each of the other two. Ties keep the order of the children.
        std::ranges::stable_sort(
            claims, {}, [](const Claim& claim) { return std::pair(-claim.priority, claim.flexibility); });

        for (auto claim = claims.begin(); claim != claims.end(); ++claim) {
            double peers = 0;
            double othersLeast = 0;
            double reserved = 0;
            // Looks only at the claims not yet served, this one included. `reserved` holds the
            // least lengths of the lower priorities, `othersLeast` those of all the others.
            for (const Claim& waiting : std::span(claim, claims.end())) {
                peers += waiting.priority == claim->priority;
                reserved += waiting.priority == claim->priority ? 0 : waiting.least;
                othersLeast += &waiting == &*claim ? 0 : waiting.least;
            }
            // The second limit protects a peer that needs more than an equal share. With a room of
            // 100 and two peers whose least lengths are 10 and 80, the more rigid first one is
            // offered min(50, 20) = 20, which leaves the other its 80.
            const double fairShare = std::min((room - reserved) / peers, room - othersLeast);
            // A rigid child is offered its least length again, because the probe above left an
            // unlimited offer in its slot. When the least lengths exceed the room, the offer stops
            // at 0.
            room -= offer(*claim->slot, claim->flexibility > 0 ? std::max(0.0, fairShare) : claim->least);
        }
    }

    QSizeF lineUp(std::span<Slot> row) const
    {
        const Alignment& align = properties().align;
        double breadth = 0;
        for (const Slot& slot : row)
            breadth = std::max(breadth, across(sizeOf(slot)));

        double position = 0;
        for (Slot& slot : row) {
            // Aligns in a square, since only the coordinate across the stack is used; the one
            // along it comes from `position`.
            const QPointF aligned = align.offset(sizeOf(slot), {breadth, breadth});
            slot.offset = isHorizontal() ? QPointF(position, aligned.y()) : QPointF(aligned.x(), position);
            position += along(sizeOf(slot)) + properties().spacing;
        }
        // Takes off the spacing added after the last child: 40 and 60 with a spacing of 8 end at
        // 116 and measure 108.
        const QSizeF size(position - properties().spacing, breadth);
        return isHorizontal() ? size : size.transposed();
    }
};

class SpacerNode : public NodeOf<double> {
    bool drawsItself() const override { return false; }
    // Sorts behind children of finite priority, so a spacer gets what they leave. Its minimum
    // length is still reserved for it as its least.
    double layoutPriority() const override { return -unlimited; }

    Arrangement arrange(const Proposal& proposal) override
    {
        const Node* container = parent();
        // Climbs past nodes that wrap a content, so a spacer with modifiers on it still finds its
        // stack.
        while (container && container->content())
            container = container->parent();
        const auto* stack = dynamic_cast<const StackNode*>(container);
        const auto length = [this](
                                std::optional<double> offered) { return std::max(properties(), offered.value_or(0)); };
        // In a stack it stretches along the axis only and takes nothing across; elsewhere it
        // stretches both ways.
        return {{!stack || stack->isHorizontal() ? length(proposal.width) : 0,
            !stack || !stack->isHorizontal() ? length(proposal.height) : 0}};
    }
};

class ZStackNode : public ContainerOf<Alignment> {
    bool drawsItself() const override { return false; }
    Arrangement arrange(const Proposal& proposal) override
    {
        Arrangement arrangement = slotsFor(*this, proposal);
        for (const Slot& slot : arrangement.children)
            arrangement.size = arrangement.size.expandedTo(sizeOf(slot));
        // Needs a second loop, because a layer can be aligned only once the widest and the tallest
        // are known.
        for (Slot& slot : arrangement.children)
            slot.offset = properties().offset(sizeOf(slot), arrangement.size);
        return arrangement;
    }

    Arrangement arrangeInFrame(const Proposal& proposal) override
    {
        const QSizeF size = measure(proposal).size;
        // An open side becomes the measured size, so a layer that stretches reaches as far as the
        // largest one.
        return arrange({proposal.width.value_or(size.width()), proposal.height.value_or(size.height())});
    }
};

struct Columns {
    std::vector<double> weights;
    double spacing;
};

class GridNode : public ContainerOf<Columns> {
    bool drawsItself() const override { return false; }
    Arrangement arrange(const Proposal& proposal) override
    {
        const auto& [weights, spacing] = properties();
        // The slots start without a proposal. The width is set per column and the height stays
        // open, so a cell takes its ideal height at that width.
        Arrangement arrangement = slotsFor(*this, {});
        const std::span<Slot> cells(arrangement.children.data(), arrangement.children.size());
        const double gaps = spacing * double(weights.size() - 1);
        const double totalWeight = std::reduce(weights.begin(), weights.end());
        // Weights 1 and 2 with a spacing of 10 in a width of 100 give a unit of 30, and so columns
        // of 30 and 60.
        const double unit = proposal.width ? std::max(0.0, *proposal.width - gaps) / totalWeight : idealUnit(cells);

        double top = 0;
        for (size_t first = 0; first < cells.size(); first += weights.size()) {
            // The last row may be short: five cells in three columns end with a row of two.
            const auto row = cells.subspan(first, std::min(weights.size(), cells.size() - first));
            double left = 0;
            double height = 0;
            for (size_t column = 0; column < row.size(); ++column) {
                row[column].proposal.width = unit * weights[column];
                row[column].offset.setX(left);
                left += unit * weights[column] + spacing;
                height = std::max(height, sizeOf(row[column]).height());
            }
            // Centers the cells vertically, which needs the height of the finished row: a cell 20
            // high in a row of 30 moves down by 5.
            for (Slot& cell : row)
                cell.offset.setY(top + (height - sizeOf(cell).height()) / 2);
            top += height + spacing;
        }
        // Without cells `top` is still 0, and the limit keeps the height from becoming negative.
        arrangement.size = {proposal.width.value_or(unit * totalWeight + gaps), std::max(0.0, top - spacing)};
        return arrangement;
    }

    /// The width per unit of weight at which every cell has its ideal width.
    double idealUnit(std::span<Slot> cells) const
    {
        // The most demanding cell decides: with weights 1 and 2, cells 40 and 60 wide ask for
        // units of 40 and 30, so the columns become 40 and 80.
        const auto& weights = properties().weights;
        double unit = 0;
        for (size_t index = 0; index < cells.size(); ++index)
            unit = std::max(unit, sizeOf(cells[index]).width() / weights[index % weights.size()]);
        return unit;
    }
};

class FlowNode : public ContainerOf<double> {
    bool drawsItself() const override { return false; }
    Arrangement arrange(const Proposal& proposal) override
    {
        const double spacing = properties();
        Arrangement arrangement = slotsFor(*this, {proposal.width, std::nullopt});
        QPointF pen;
        double rowHeight = 0;
        double right = 0;
        for (Slot& slot : arrangement.children) {
            const QSizeF size = sizeOf(slot);
            // The first child of a line never wraps, so one wider than the offer leaves no blank
            // line above it. In a width of 100 with a spacing of 10, children of 50 and 40 fill a
            // line exactly and the next one wraps. Wrapping also restarts the row height at 0.
            if (pen.x() > 0 && pen.x() + size.width() > proposal.width.value_or(unlimited))
                pen = {0, pen.y() + std::exchange(rowHeight, 0) + spacing};
            slot.offset = pen;
            rowHeight = std::max(rowHeight, size.height());
            // Leaves out the spacing after the last child, unlike the pen.
            right = std::max(right, pen.x() + size.width());
            pen.rx() += size.width() + spacing;
        }
        arrangement.size = {proposal.width.value_or(right), pen.y() + rowHeight};
        return arrangement;
    }
};

class CappedHeightNode : public NodeOf<double> {
    Arrangement arrange(const Proposal& proposal) override
    {
        // Asks for the height the content would like at this width. Under a limit of 200, content
        // of 150 keeps 150, and content of 500 is offered exactly 200, in which a ScrollView then
        // scrolls.
        const QSizeF ideal = content()->measure({proposal.width, std::nullopt}).size;
        const QSizeF size(proposal.width.value_or(ideal.width()), std::min(properties(), ideal.height()));
        return {size, {{content(), Proposal::exactly(size)}}};
    }
};

} // namespace

View HStack(double spacing, std::vector<View> children)
{
    return HStack(Align::center, spacing, std::move(children));
}

View HStack(Alignment align, double spacing, std::vector<View> children)
{
    return makeView<StackNode>({Qt::Horizontal, align, spacing}, std::move(children));
}

View VStack(double spacing, std::vector<View> children)
{
    return VStack(Align::center, spacing, std::move(children));
}

View VStack(Alignment align, double spacing, std::vector<View> children)
{
    return makeView<StackNode>({Qt::Vertical, align, spacing}, std::move(children));
}

View ZStack(std::vector<View> children)
{
    return ZStack(Align::center, std::move(children));
}

View ZStack(Alignment align, std::vector<View> children)
{
    return makeView<ZStackNode>(align, std::move(children));
}

View Spacer(double minLength)
{
    return makeView<SpacerNode>(minLength);
}

View Grid(std::vector<double> columnWeights, double spacing, std::vector<View> cells)
{
    // GridNode steps through its cells by the number of weights, so it needs at least one to
    // advance.
    Q_ASSERT(!columnWeights.empty());
    return makeView<GridNode>({std::move(columnWeights), spacing}, std::move(cells));
}

View FlowLayout(double spacing, std::vector<View> children)
{
    return makeView<FlowNode>(spacing, std::move(children));
}

View CappedHeight(double limit, const View& content)
{
    return modified<CappedHeightNode>(content, limit);
}

// Declared with the nodes, whose modifiers wrap exactly one child; the stack that it makes of a Group lives here.
View kit::single(const View& view)
{
    const bool isGroup = !view.isEmpty() && !view.description()->makeNode;
    // The stack takes over the Group's key, so the view keeps its identity among its siblings.
    return isGroup ? VStack(Align::leading, 0, {view}).key(view.key()) : view;
}

} // namespace halvorin
