#pragma once

#include "ui/kit/core/View.h"
#include "ui/kit/style/Brand.h"

class QPainter;

namespace halvorin {

struct ButtonState {
    bool hovered = false;
    /// Follows `hovered` from 0 to 1 and back, easing out.
    double hoverAmount = 0;
    bool pressed = false;
    bool enabled = true;
};

/// Where a button shows that it has the keyboard focus.
struct FocusRing {
    Corners corners;
    /// How far outside the button the ring's outer edge lies.
    double outset = 0;
    /// A control whose own fill is the accent, as a switch that is on, needs a ring that stands apart from it.
    Color color = Brand::accent;
};

/// Strokes the 2-point ring whose middle lies `middle` outside `frame`.
void paintFocusRing(
    QPainter& painter, const QRectF& frame, Corners corners, double middle, Color color, const Theme& theme);

/// The look of a button: any struct with `View body(const View& label, const ButtonState&) const` and
/// `FocusRing focusRing() const`. ButtonStyles.h has ours.
struct ButtonStyle {
    template <typename Style>
    requires requires(const Style& style) { style.focusRing(); }
    ButtonStyle(const Style& style)
        : body(std::bind_front(&Style::body, style))
        , focusRing(style.focusRing())
    {
    }

    std::function<View(const View& label, const ButtonState&)> body;
    FocusRing focusRing;
};

/// Runs `action` when it is clicked anywhere in its frame, or pressed by keyboard or by a screen reader. The action
/// may be empty, and may remove the button or close its window.
View Button(const View& label, ButtonStyle style, Action action);
View Button(const QString& title, ButtonStyle style, Action action);

/// `content`, which holds a text field, with the ring of a focused control around it while the field has the focus,
/// however it came there: a field shows its focus only by its caret, which blinks.
View FieldFocusRing(const View& content, Corners corners);

/// `content` read as one text, such as a fact of several parts, which Tab reaches as it reaches a control, with a ring
/// of `corners` around it while it has the focus.
View ReadableBlock(const View& content, Corners corners);

/// A button that opens a menu below itself.
View MenuButton(const View& label, ButtonStyle style, std::vector<MenuItem> items);

} // namespace halvorin
