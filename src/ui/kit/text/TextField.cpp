/*
 * Puts a real `QLineEdit` over the place that the scene gives to a text field. The owner's text is
 * the one that counts: typing reports through `onChange`, and the next rebuild writes the owner's
 * text into the editor where the two differ. Focus is kept in step both ways, from the scene
 * through `focusChanged` and from a click through `focusInEvent`. In a scene without a widget no
 * editor is made, and the methods cope with its absence.
 */
#include "ui/kit/text/TextField.h"

#include "ui/kit/core/Accessibility.h"
#include "ui/kit/core/Scene.h"
#include "ui/kit/text/TextLayout.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace halvorin {

using namespace kit;

namespace {

/// Qt's own editor, for its input methods, its undo and its accessible text.
class Editor : public QLineEdit {
public:
    // The scene's widget is the editor's Qt parent, but the node owns it and has to be destroyed
    // before that widget, which would otherwise delete the editor as well.
    explicit Editor(Node& node)
        : QLineEdit(node.scene().widget())
        , m_node(node)
    {
        setFrame(false);
        // Tab is the scene's to handle, and so is the context menu.
        setFocusPolicy(Qt::ClickFocus);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

private:
    // A click focuses the editor without the scene's doing, so the scene is told here. If that
    // leads back to `focusChanged`, it finds the focus already in place and does nothing.
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        m_node.scene().setFocus(&m_node, false);
    }

    Node& m_node;
};

struct Editable {
    QString prompt;
    QString text;
    TextChanged onChange;
};

class TextFieldNode : public NodeOf<Editable> {
public:
    // Hands the keyboard focus back to the scene's widget while the editor still exists.
    ~TextFieldNode() override { focusChanged(false); }

private:
    void rebuild() override
    {
        if (!scene().widget())
            return;
        if (!m_editor) {
            m_editor = std::make_unique<Editor>(*this);
            QObject::connect(m_editor.get(), &QLineEdit::textChanged, [this](const QString& text) {
                // `setText` emits this signal too, and the owner must not hear of its own text as
                // if it had been typed.
                if (m_updating)
                    return;
                invalidate();
                // Calls a copy, since the callback may lead to new properties for this node, which
                // would destroy the function while it runs.
                TextChanged(properties().onChange)(text);
            });
        }
        // `setText` moves the caret to the end and clears the undo history, so it must not run
        // when the owner merely hands back what was typed.
        if (m_editor->text() != properties().text) {
            const QScopedValueRollback updating(m_updating, true);
            m_editor->setText(properties().text);
        }
        m_editor->setPlaceholderText(properties().prompt);
        m_editor->setFont(fontFor(context().text));
        m_editor->setPalette(palette());
        // Focus leaves first, since Qt would otherwise move it to a widget of its own choice when
        // the focused editor is disabled.
        if (!context().enabled)
            focusChanged(false);
        m_editor->setEnabled(context().enabled);
    }

    QPalette palette() const
    {
        const std::pair<QPalette::ColorRole, Color> colors[] = {{QPalette::Base, Brand::clear},
            {QPalette::Text, context().color}, {QPalette::PlaceholderText, Brand::textSecondary},
            {QPalette::Highlight, Brand::accent.opacity(0.3)}, {QPalette::HighlightedText, context().color}};
        QPalette palette;
        for (const auto& [role, color] : colors)
            palette.setColor(role, color.resolved(context().theme));
        return palette;
    }

    Arrangement arrange(const Proposal& proposal) override
    {
        return {{proposal.width.value_or(120), lineHeight(context().text) + 4}};
    }

    Arrangement arrangeInFrame(const Proposal&) override
    {
        if (!m_editor)
            return {};
        // The editor keeps two pixels free at each end.
        const QRect rect = frame().adjusted(-2, 0, 2, 0).toRect();
        const QRect visible = rect & viewport().toRect();
        // The viewport does not clip a child widget, so a mask does, in the editor's own
        // coordinates. An empty mask would mean no mask and show the field whole, so one fully out
        // of view is moved left until its right edge is at -1. It is not hidden, as that would
        // cost it the focus.
        m_editor->setGeometry(visible.isEmpty() ? rect.translated(-rect.right() - 1, 0) : rect);
        m_editor->setMask(visible == rect ? QRegion() : QRegion(visible.translated(-rect.topLeft())));
        m_editor->setAccessibleName(accessibleName(*this));
        m_editor->show();
        return {};
    }

    bool isTabStop() const override { return true; }

    void focusChanged(bool focused) override
    {
        if (!m_editor)
            return;
        // Unlike `hasFocus`, this also holds while the window is inactive. Focus is given back
        // only if the editor has it, so that it is not pulled away from another widget.
        const bool holdsFocus = m_editor->window()->focusWidget() == m_editor.get();
        if (focused && !holdsFocus) {
            // Selecting on the way in would tell screen readers of the caret before the focus, and they would take
            // the field for one that had the focus already.
            m_editor->setFocus(Qt::OtherFocusReason);
            // With the editor as its context the call lapses if the editor is destroyed first, and
            // by then the focus may also have moved on.
            QTimer::singleShot(0, m_editor.get(), [editor = m_editor.get()] {
                if (editor->hasFocus())
                    editor->selectAll();
            });
        } else if (!focused && holdsFocus)
            scene().widget()->setFocus();
    }

    std::vector<MenuItem> contextMenu() override
    {
        // The menu may outlive the editor; its commands then do nothing.
        const auto item = [editor = QPointer<QLineEdit>(m_editor.get())](QString title, auto command) {
            return MenuItem{std::move(title), [editor, command] {
                                if (editor)
                                    std::invoke(command, *editor);
                            }};
        };
        return {item("Cut", &QLineEdit::cut), item("Copy", &QLineEdit::copy), item("Paste", &QLineEdit::paste),
            item("Select All", &QLineEdit::selectAll)};
    }

    void describe(Semantics& semantics) const override
    {
        semantics.role = QAccessible::EditableText;
        semantics.label = properties().prompt;
    }

    QAccessibleInterface* accessible() override { return QAccessible::queryAccessibleInterface(m_editor.get()); }

    std::unique_ptr<Editor> m_editor;
    // True only while `rebuild` writes the owner's text into the editor.
    bool m_updating = false;
};

} // namespace

View TextField(QString prompt, QString text, TextChanged onChange)
{
    return makeView<TextFieldNode>({std::move(prompt), std::move(text), std::move(onChange)});
}

} // namespace halvorin
