/*
 * Shows styled text as a node of the scene and lets it be selected, copied and read line by line.
 * A rebuild fetches a shaped layout for the runs and their style; drawing and hit testing then ask
 * that layout for the width that `arrangeInFrame` stored. Nodes with equal sources may share one
 * layout, so selection, caret and width stay in the node and are passed with each call.
 */
#include "ui/kit/text/Text.h"

#include "ui/kit/core/Accessibility.h"
#include "ui/kit/core/Scene.h"
#include "ui/kit/text/TextLayout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace halvorin {

using namespace kit;

namespace {

class TextNode : public NodeOf<std::vector<TextRun>> {
    void rebuild() override
    {
        // A scene without a widget is laid out for paper. If nothing in the source has changed,
        // the layout stays and so does the user's selection.
        TextLayout::Source source{properties(), context().text, context().theme, !scene().widget()};
        if (m_layout && m_layout->source() == source)
            return;
        m_layout = TextLayout::shared(*context().fonts, std::move(source));
        // The selection counts characters of the layout just replaced, so it cannot outlast it.
        m_selection = {};
    }

    Arrangement arrange(const Proposal& proposal) override
    {
        return {.size = m_layout->size(proposal.width.value_or(unlimited))};
    }

    Arrangement arrangeInFrame(const Proposal& proposal) override
    {
        // Lines are broken and shortened for the width offered, which may be more than the
        // frame's, since `arrange` asks only for what the text needs.
        m_width = proposal.width.value_or(unlimited);
        return {};
    }

    void draw(QPainter& painter) override
    {
        m_layout->draw(painter, frame().topLeft(), m_width, context().color.resolved(context().theme), m_selection);
        if (!scene().showsFocus(*this))
            return;
        // Clear of the letters, around the part in view, since the text may run on far beyond it.
        constexpr double margin = 5;
        const QRectF around = frame().adjusted(-margin, -margin, margin, margin);
        // The pen is 2 wide and reaches 1 to either side of its path, so the path is drawn in by 1
        // to keep the whole stroke inside the viewport.
        const QRectF shown = around.intersected(viewport()).adjusted(1, 1, -1, -1);
        QPainterPath ring;
        ring.addRoundedRect(shown, 4, 4);
        painter.strokePath(ring, QPen(Brand::accent.resolved(context().theme), 2));
    }

    bool isTabStop() const override { return context().readByLine || context().focusable; }

    QString text() const override { return m_layout->text(); }

    void describe(Semantics& semantics) const override
    {
        // One read by line is a read-only text view, as Qt's is; any other is a label.
        if (!text().isEmpty())
            semantics.role = context().readByLine ? QAccessible::EditableText : QAccessible::StaticText;
    }

    bool takesPointer() const override { return context().selectable; }
    Qt::CursorShape cursor() const override { return Qt::IBeamCursor; }

    void pointerPressed(QPointF point, bool doubleClick) override
    {
        // Focus comes before the selection, because `focusChanged` clears whatever is selected.
        scene().setFocus(this, false);
        const int position = positionAt(point);
        // After a double click the word stays selected while the pointer moves. After a single
        // press the anchor stays put and only the cursor follows, also to places before the
        // anchor.
        m_dragging = !doubleClick;
        select(doubleClick ? m_layout->wordAt(point - frame().topLeft(), m_width)
                           : TextLayout::Selection{position, position});
    }

    void pointerDragged(QPointF point) override
    {
        if (m_dragging)
            select({m_selection.anchor, positionAt(point)});
    }

    void focusChanged(bool) override { select({}); }

    bool keyPressed(QKeyCombination keys) override
    {
        if (keys == (Qt::CTRL | Qt::Key_A))
            select(m_layout->all(m_width));
        else if (keys == (Qt::CTRL | Qt::Key_C) && hasSelection())
            QGuiApplication::clipboard()->setText(m_layout->selected(m_selection, m_width));
        else if (keys == Qt::Key_Up || keys == Qt::Key_Down)
            return stepLine(keys == Qt::Key_Down);
        else
            return false;
        return true;
    }

    std::optional<int> caret() const override { return context().readByLine ? std::optional(m_caret) : std::nullopt; }

    /// Moves the caret to the start of the next or the previous line, which the view around then shows.
    bool stepLine(bool down)
    {
        if (!context().readByLine)
            return false;
        const QString& whole = text();
        // Lines here end at a '\n', wherever the text wraps. At 0 there is nothing to search, and
        // a start of -1 would make `lastIndexOf` begin at the last character.
        const qsizetype lineStart = m_caret == 0 ? 0 : whole.lastIndexOf('\n', m_caret - 1) + 1;
        std::optional<qsizetype> next;
        // In "ab\ncd\n" a step down from 0 finds the '\n' at 2 and lands on 3; from 3 there is no
        // further step, as nothing follows the last '\n'. A step up from 3 looks for a '\n' from 1
        // backwards, finds none and lands on 0. A line that starts at 1 has just an empty line
        // before it, hence the separate case.
        if (const qsizetype end = whole.indexOf('\n', m_caret); down && end >= 0 && end + 1 < whole.size())
            next = end + 1;
        else if (!down && lineStart > 0)
            next = lineStart == 1 ? 0 : whole.lastIndexOf('\n', lineStart - 2) + 1;
        // On the first or last line the caret stays and nobody is notified, yet the key counts as
        // handled and the line is still scrolled into view.
        if (next) {
            m_caret = int(*next);
            notifyCaretMoved(*this);
        }
        scrollIntoView(m_layout->lineAt(m_caret, m_width).translated(frame().topLeft()));
        return true;
    }

    std::vector<MenuItem> contextMenu() override
    {
        if (!context().selectable)
            return {};
        // The text is taken when the menu is built, so the command does not depend on a selection
        // that a change of focus may clear meanwhile.
        const QString copied = hasSelection() ? m_layout->selected(m_selection, m_width) : text();
        return {{"Copy", [copied] { QGuiApplication::clipboard()->setText(copied); }}};
    }

    int positionAt(QPointF point) { return m_layout->positionAt(point - frame().topLeft(), m_width); }
    bool hasSelection() const { return m_selection.anchor != m_selection.cursor; }

    void select(TextLayout::Selection selection)
    {
        m_selection = selection;
        invalidate();
    }

    std::shared_ptr<TextLayout> m_layout;
    double m_width = unlimited;
    // Positions in the text as shown at `m_width`, where a cut counts as one ellipsis. `selected`
    // turns them back: with characters 3 to 8 cut, position 4, just after the ellipsis, stands for
    // 8 in the whole text.
    TextLayout::Selection m_selection;
    bool m_dragging = false;
    // An index into the whole text, moved by `stepLine` and independent of the selection.
    int m_caret = 0;
};

} // namespace

View Text(QString text)
{
    return StyledText({{.text = std::move(text)}});
}

View NamedText(const NamedSentence& sentence)
{
    // Only the first run is marked as a name, so shortening takes from its middle before it
    // touches the rest.
    return StyledText({{.text = sentence.name, .isName = true}, {.text = sentence.rest}});
}

View AppName(const MacText& name)
{
    return NamedText({.name = ShownName::isolated(name)});
}

View StyledText(std::vector<TextRun> runs)
{
    return makeView<TextNode>(std::move(runs));
}

} // namespace halvorin
