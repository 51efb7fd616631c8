#pragma once

#include "base/Subscription.h"
#include "ui/kit/core/Geometry.h"
#include "ui/kit/core/ViewContext.h"

#include <QAccessible>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halvorin {

namespace kit {
struct Description;
}

class View;

using Action = std::function<void()>;

/// Nothing is animated with Reduce Motion.
struct Animation {
    enum class Curve { easeOut, easeInOut };

    static constexpr Animation easeOut(double seconds) { return {seconds, Curve::easeOut}; }
    static constexpr Animation easeInOut(double seconds) { return {seconds, Curve::easeInOut}; }

    double seconds = 0;
    Curve curve = Curve::easeOut;
};

struct MenuItem {
    QString title;
    Action action;
    bool checked = false;
};

template <typename T>
concept HasBody = requires(const T& value)
{
    value.body();
};

/// A cheap, immutable description of something to show. Kit.h tells how views are put together.
///
/// Every modifier gives a new view that wraps this one, so their order matters: `.padding(8).background(fill)` fills
/// the padding too, `.background(fill).padding(8)` does not.
class View {
public:
    /// Shows nothing and takes neither room nor spacing, whatever modifiers follow.
    View() = default;

    /// Any struct with `View body() const` is a view. The body runs at once, and the struct is not kept.
    template <HasBody Component>
    View(const Component& component)
        : View(component.body())
    {
    }

    explicit View(std::shared_ptr<const kit::Description> description, QString key = {});

    bool isEmpty() const { return !m_description; }
    const std::shared_ptr<const kit::Description>& description() const { return m_description; }

    // Identity

    /// Among its siblings a view is known by its key, and without one by its position. State, focus and scroll
    /// position stay with the key; a new key starts afresh.
    View key(QString key) const;
    View key(qint64 key) const;
    const QString& key() const { return m_key; }

    // Layout

    View padding(double all) const;
    View padding(double horizontal, double vertical) const;
    /// `.padding({.left = 12, .right = 6})`
    View padding(Insets insets) const;

    View frame(double width, double height, Alignment align = Align::center) const;
    /// `.frame({.maxWidth = unlimited, .minHeight = 22, .align = Align::leading})`
    View frame(FrameLimits limits) const;
    View width(double width, Alignment align = Align::center) const;
    View height(double height, Alignment align = Align::center) const;
    /// Takes the width it is offered, up to `limit`.
    View maxWidth(double limit, Alignment align = Align::leading) const;
    View fillWidth(Alignment align = Align::leading) const;
    /// In an HStack of ideal height, as in any scroll view, this is the height of the tallest sibling.
    View fillHeight(Alignment align = Align::top) const;
    /// Takes all the width and height it is offered.
    View fill(Alignment align = Align::center) const;

    /// Keeps its ideal size whatever it is offered: a text then neither wraps nor is shortened.
    View fixedSize() const;
    /// Keeps its ideal height only. Texts always do.
    View fixedHeight() const;
    /// A stack gives room to its children of higher priority first. The default is 0.
    View layoutPriority(double priority) const;
    /// Moves the view without moving its neighbours.
    View offset(double x, double y) const;

    // Drawing

    View background(Color color, Corners corners = {}) const;
    /// `view` is offered this view's size, and takes no room.
    View background(const View& view, Alignment align = Align::center) const;
    View overlay(const View& view, Alignment align = Align::center) const;
    /// A line just inside the edge.
    View border(Color color, Corners corners = {}, double width = Brand::hairline()) const;
    View clipped(Corners corners = {}) const;
    /// At 0 the view keeps its room, but is out of reach of the pointer, the keyboard, shortcuts and screen readers.
    View opacity(double opacity, Animation onChange = {}) const;
    /// Fades in when it joins a window that is already on screen.
    View fadeIn(Animation animation) const;
    /// The raised surface of a card. Adds no padding.
    View cardBackground(double radius, Color fill = Brand::cardFill) const;
    /// Clips to rounded corners and outlines them with a hairline. Adds no fill.
    View outlinedBox(double radius) const;

    // Texts and symbols. These apply to all inside the view, and the innermost wins.

    /// In points, to the nearest half. The default is 13.
    View size(double points) const;
    View weight(Weight weight) const;
    View medium() const { return weight(Weight::medium); }
    View semibold() const { return weight(Weight::semibold); }
    View bold() const { return weight(Weight::bold); }
    /// The default is `Brand::textPrimary`.
    View color(Color color) const;
    View monospaced(bool on = true) const;
    /// Digits of equal width.
    View tabular() const;
    View tracking(double points) const;
    View lineSpacing(double points) const;
    /// What does not fit is replaced by an ellipsis. 0, the default, wraps onto as many lines as it takes.
    View lineLimit(int lines, Truncation truncation = Truncation::tail) const;
    /// A text of one line shrinks down to this fraction of its size before it is shortened.
    View minimumScale(double fraction) const;
    View textAlignment(TextAlignment alignment) const;
    /// The user can select and copy the text. Not for the label of a button.
    View selectable() const;
    /// A selectable text that Tab reaches and whose lines the arrow keys step through, as in a read-only text view.
    View readByLine() const;
    /// A selectable text that Tab reaches and screen readers read whole, such as a notice that a user must be able to
    /// come back to.
    View focusable() const;

    // Behaviour

    /// Switches off every control and shortcut inside.
    View disabled(bool disabled = true) const;
    /// Plain text. An empty one shows nothing.
    View tooltip(QString text) const;
    View contextMenu(std::vector<MenuItem> items) const;
    /// Presses this button from anywhere in the window: `Qt::Key_Return`, `Qt::CTRL | Qt::Key_Z`.
    View shortcut(QKeyCombination keys) const;
    /// Runs `action` for `keys` anywhere in the window.
    View onShortcut(QKeyCombination keys, Action action) const;
    /// Runs `action` for `keys` while the keyboard focus is inside this view.
    View onKey(QKeyCombination keys, Action action) const;
    /// Takes the keyboard focus when this view appears or is shown again: onto its first text, such as a title, or
    /// its first control when it has no text. When the view goes with the focus inside, the focus returns to the
    /// control that had it before, or to one made again in that place, as after Escape on a page or a sheet. A
    /// focused control that goes otherwise leaves the focus to a control with the key of one of its enclosing views
    /// (a row that moved to another list), or else to the next control after it in the Tab order, within the
    /// innermost view around it that has one.
    View defaultFocus() const;
    /// Remembers the control inside that last had the focus while the view showed `place`. When the view comes to
    /// show a place with `returning` set, as after Back or Forward, the focus goes back to the control it remembers for
    /// that place, or else to its first text, and screen readers hear `name`, so that the user knows which page is
    /// back.
    View remembersFocus(QString place, bool returning, QString name) const;
    /// Runs `action` when the view joins a visible window, and each time its window is shown.
    View onAppear(Action action) const;
    /// Calls `start` as `onAppear` does, and again when `id` changes. What it returns is cancelled before the next
    /// call, when the window is hidden and when the view goes away.
    View task(QString id, std::function<Subscription()> start) const;

    // Accessibility. A text reads as itself and a button as the texts of its label; symbols and shapes are silent.

    /// Replaces what the view reads as. On a stack, makes it one element in place of its children.
    View accessibilityLabel(QString label) const;
    View accessibilityValue(QString value) const;
    View accessibilityHint(QString hint) const;
    View accessibilityRole(QAccessible::Role role) const;
    View accessibilitySelected(bool selected) const;
    /// For a button that serves as a switch or as one choice of several.
    View accessibilityChecked(bool checked) const;
    /// For a control that shows or hides more, such as a disclosure.
    View accessibilityExpanded(bool expanded) const;
    /// One element that reads as the texts inside it, joined with ", ".
    View accessibilityCombined() const;
    /// A group whose children can still be reached.
    View accessibilityGroup(QString label = {}) const;
    View accessibilityHidden(bool hidden = true) const;
    /// A status message, such as what a filter left of a list: screen readers speak it whenever it changes to a
    /// new one that is not empty, without moving the focus.
    View accessibilityStatus(QString message) const;
    /// A live region: screen readers speak what the view reads as whenever that changes while its window is open,
    /// without moving the focus, as they do a polite live region. It is spoken also when it comes in the place of
    /// the focused control, which has handed the focus on, so that the user hears where the focus now is. With
    /// `spokenWhenItComes`, as for a notice that appears by itself, it is spoken also when it comes into a window that
    /// is open.
    View accessibilityLive(bool spokenWhenItComes = false) const;

private:
    std::shared_ptr<const kit::Description> m_description;
    QString m_key;
};

/// The parts that are not empty, in order, as one text to be spoken: "It can now record your screen. To review", not
/// "screen., To review". Every accessible name and announcement that is made of parts is joined here.
QString joinedForSpeech(QStringList parts, const QString& separator = QStringLiteral(", "));

/// Several views that stand in the enclosing stack as if they were listed there. Anywhere else, and with a modifier,
/// they stand one below the other.
View Group(std::vector<View> views);

/// `view` or nothing. Its siblings keep their identities either way.
inline View when(bool condition, View view)
{
    return condition ? std::move(view) : View();
}

/// For a view that can only be built while the condition holds.
template <std::invocable Build>
View when(bool condition, Build build)
{
    return condition ? View(build()) : View();
}

/// `when(row.detail, [](const QString& detail) { return Text(detail); })`
template <typename T, std::invocable<const T&> Build>
View when(const std::optional<T>& value, Build build)
{
    return value ? View(build(*value)) : View();
}

namespace kit {

/// Calls `build(item, index)` or `build(item)`, whichever it takes.
template <typename Build, typename Item>
View buildRow(const Build& build, const Item& item, size_t index)
{
    if constexpr (std::invocable<Build, Item, size_t>)
        return build(item, index);
    else
        return build(item);
}

} // namespace kit

/// A Group of `build(item)` or `build(item, index)` for each item, all built at once. Give rows a `key` when their
/// order can change. For a list that may be long, see LazyList.
template <typename Range, typename Build>
View forEach(const Range& items, Build build)
{
    std::vector<View> views;
    for (const auto& item : items)
        views.push_back(kit::buildRow(build, item, views.size()));
    return Group(std::move(views));
}

} // namespace halvorin
