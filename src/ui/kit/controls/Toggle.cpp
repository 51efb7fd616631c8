/*
 * Draws a switch as a button around an animated track; a press only passes the wanted value to
 * `onChange`, and the picture changes once the owner supplies a new `isOn`. The titled form sets
 * the same switch after a text that dims along with it.
 */
#include "ui/kit/controls/Toggle.h"

#include "ui/kit/controls/Button.h"
#include "ui/kit/core/State.h"
#include "ui/kit/layout/Shapes.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

namespace halvorin {

namespace {

constexpr double disabledOpacity = 0.45;

struct SwitchStyle {
    View body(const View& track, const ButtonState& state) const
    {
        // Disabled comes before pressed: a disabled switch stays at 0.45 even while it is held
        // down.
        return track.opacity(!state.enabled ? disabledOpacity : state.pressed ? 0.8 : 1);
    }

    FocusRing focusRing() const { return {capsule, 3, Brand::focusRingOnAccent}; }
};

/// `on` runs from 0 to 1 as the knob slides.
View track(QSizeF size, double on)
{
    constexpr double margin = 2;
    const double diameter = size.height() - 2 * margin;
    const View knob = Clear().frame(diameter, diameter).cardBackground(diameter / 2, Brand::white);
    // At 34 by 20 the knob is 16 across and its left edge runs from 2 to 16, which leaves the same
    // margin of 2 on the right.
    return knob.offset(margin + on * (size.width() - size.height()), 0)
        .frame(size.width(), size.height(), Align::leading)
        .background(Brand::switchOn.opacity(on), capsule)
        .background(Brand::neutralTint, capsule);
}

} // namespace

View Switch::body() const
{
    const QSizeF size = small ? QSizeF(28, 16) : QSizeF(34, 20);
    return Button(animated(isOn, Animation::easeOut(0.15), std::bind_front(track, size)), SwitchStyle{},
        std::bind_front(onChange, !isOn))
        .accessibilityLabel(name)
        .accessibilityRole(QAccessible::CheckBox)
        .accessibilityChecked(isOn);
}

View Toggle::body() const
{
    const View label = Reader([title = title](const ViewContext& context) {
        return Text(title).opacity(context.enabled ? 1 : disabledOpacity);
    });
    // The switch already carries the title as its label, so the visible text is hidden lest it be
    // read twice.
    return HStack(defaultSpacing, {label.accessibilityHidden(), Switch{title, isOn, onChange, small}});
}

} // namespace halvorin
