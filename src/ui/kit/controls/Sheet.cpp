/*
 * Opens a modal panel over a window for as long as a Sheet stands in its view tree. `SheetNode`
 * follows the view and the window's visibility, and creates or takes down a `Panel`, which dims
 * the window with a veil and shows the content. Closing runs one way: the panel only calls
 * `dismiss`, the owner then leaves the view out, and the node's destructor removes the panel.
 * `ConfirmationDialog` is a Sheet with ready-made content.
 */
#include "ui/kit/controls/Sheet.h"

#include "base/Lifetime.h"
#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/controls/Marks.h"
#include "ui/kit/core/Popups.h"
#include "ui/kit/core/RootView.h"
#include "ui/kit/core/Scene.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

#include <QCloseEvent>
#include <QPointer>

namespace halvorin {

using namespace kit;

namespace {

QWidget* dim(QWidget& window)
{
    auto* veil = new QWidget(&window);
    QPalette palette;
    palette.setColor(QPalette::Window, Brand::black.opacity(0.35).resolved({}));
    veil->setPalette(palette);
    // A plain child widget does not paint its palette's background unless told to.
    veil->setAutoFillBackground(true);
    veil->setGeometry(window.rect());
    // A child added to a window that is already visible stays hidden until it is shown.
    veil->show();
    return veil;
}

/// Offers its content all of the room, and is as large as the content takes of it.
class RoomNode : public NodeOf<QSizeF> {
    Arrangement arrange(const Proposal&) override
    {
        // The proposal is passed over for the window's size, held in the properties. In a window
        // 800 wide, content limited to 560 measures 560, and the panel shrinks to that.
        const Proposal room = Proposal::exactly(properties());
        return {content()->measure(room).size, {{content(), room, {}}}};
    }
};

/// Belongs to the window that it covers.
class Panel : public RootView {
public:
    Panel(const Scene& owner, const Sheet& sheet)
        : RootView(
            owner.surroundings(), [this] { return View(*m_content); }, Sizing::fitView)
        , m_window(owner.widget()->window())
        , m_veil(dim(*owner.widget()->window()))
    {
        // Must come before `sizeHint`: until then `m_content` is empty and there is nothing for
        // the body to show or measure.
        describe(sheet);
        QWidget* window = owner.widget()->window();
        setParent(window, Qt::Sheet | Qt::FramelessWindowHint);
        setWindowModality(Qt::WindowModal);

        QRect rect({}, sizeHint());
        rect.moveCenter(window->geometry().center());
        moveWithinScreen(*this, rect, *window->screen());
        show();
        activateWindow();
        // Shown, its content can take the focus where it says; else the first control has it.
        scene().requestRedraw();
        redrawIfNeeded();
        if (!scene().focus())
            scene().setFocus(scene().top().find(&Node::isTabStop), false);
    }

    // Also called on an open panel when the Sheet changes. Setting `m_content`, an Observed value
    // that the body reads, brings the new content into the same window, with the window's present
    // size as its room.
    void describe(const Sheet& sheet)
    {
        setWindowTitle(sheet.title);
        m_dismiss = sheet.dismiss;
        const View surface = sheet.content.background(Brand::windowBackground).border(Brand::strongLine);
        const View inRoom = modified<RoomNode>(surface, m_window->size());
        m_content.set(inRoom.onShortcut(Qt::Key_Escape, sheet.dismiss).description());
    }

    /// Deletes nothing at once: the call may come from one of the panel's own buttons, or while the window is going
    /// through its children to hide them.
    void takeDown()
    {
        if (m_veil) {
            m_veil->hide();
            m_veil->deleteLater();
        }
        hide();
        deleteLater();
    }

private:
    void closeEvent(QCloseEvent* event) override
    {
        // The panel stays open whatever asks it to close; only `takeDown` removes it.
        event->ignore();
        m_dismiss();
    }

    QWidget* m_window;
    // The veil is a child of the window and may be deleted with it first, in which case this
    // pointer turns null.
    QPointer<QWidget> m_veil;
    Observed<std::shared_ptr<const Description>> m_content;
    Action m_dismiss;
};

class SheetNode : public NodeOf<Sheet> {
public:
    ~SheetNode() override { takeDown(); }

private:
    void rebuild() override
    {
        // An open panel is updated in place. With the window off screen nothing opens, and
        // `windowVisibilityChanged` makes up for it later.
        if (m_panel)
            m_panel->describe(properties());
        else if (scene().isOnScreen())
            openSoon();
    }

    void windowVisibilityChanged(bool visible) override { visible ? openSoon() : takeDown(); }

    void openSoon()
    {
        scene().afterRedraw(m_lifetime.guard([this] {
            // Checked again here, because the window may have been hidden since the call, and both
            // `rebuild` and a visibility change may have queued one: the second finds the panel
            // open.
            if (!m_panel && scene().isOnScreen()) {
                m_panel = new Panel(scene(), properties());
                scene().setCovered(true);
            }
        }));
    }

    void takeDown()
    {
        // Emptied before the panel is hidden, so a repeated call finds nothing to do.
        // `setCovered(false)` thus answers only an earlier `setCovered(true)`.
        if (const auto panel = std::exchange(m_panel, nullptr)) {
            panel->takeDown();
            scene().setCovered(false);
        }
    }

    QPointer<Panel> m_panel;
    Lifetime m_lifetime;
};

} // namespace

View Sheet::body() const
{
    return makeView<SheetNode>(*this);
}

View ConfirmationDialog::body() const
{
    // Copies both actions, since the buttons are pressed long after this struct has served to
    // build the view.
    const auto answerYes = [dismiss = dismiss, confirm = confirm] {
        dismiss();
        confirm();
    };
    const View texts = VStack(Align::leading, 6,
        {Text(title).size(14).semibold(), Text(message).size(12).lineSpacing(2).color(Brand::textBody)});
    // "Cancel" must stay the first control: the panel gives the focus to the first tab stop, and
    // Return should not land on the destructive button.
    const View buttons = HStack(defaultSpacing,
        {Spacer(), Button("Cancel", SecondaryButtonStyle{}, dismiss),
            Button(confirmTitle, DestructiveButtonStyle{}, answerYes)});
    const View content = VStack(18, {HStack(Align::top, 14, {LogoMark(40), texts.fillWidth()}), buttons});
    return Sheet{title, content.padding(20).width(420), dismiss};
}

} // namespace halvorin
