/*
 * Builds each button look afresh from a label and a `ButtonState`, keeping nothing between calls.
 * The boxed looks pass through `framed` for size and padding, `shaded` for the hover and `dimmed`
 * for pressed and disabled, and the link shares the last two. The others leave more of the look to
 * the label and add little beyond a highlight or an opacity.
 */
#include "ui/kit/controls/ButtonStyles.h"

#include "ui/kit/layout/Shapes.h"

namespace halvorin {

namespace {

constexpr double buttonRadius = 7;

Color shaded(Color color, const ButtonState& state)
{
    // A disabled button still reports its hover, so the shade is held at 0 here. Halfway through
    // the fade an enabled one gets -0.02.
    return color.brightness(state.enabled ? -0.04 * state.hoverAmount : 0);
}

View dimmed(const View& button, const ButtonState& state, double whilePressed)
{
    // `ButtonNode` never reports pressed and disabled together, so in practice one factor applies
    // at a time: 0.45 when disabled, or `whilePressed`.
    return button.opacity((state.pressed ? whilePressed : 1) * (state.enabled ? 1 : 0.45));
}

View framed(const View& label, bool fill)
{
    const View padded = label.size(12.5).lineLimit(1).padding(14, 0);
    // The width is filled before the callers add background and border, so those cover the whole
    // button and not just the text.
    return (fill ? padded.fillWidth(Align::center) : padded).height(28);
}

} // namespace

View PrimaryButtonStyle::body(const View& label, const ButtonState& state) const
{
    const View button = framed(label.semibold().color(shaded(Brand::primaryButtonText, state)), fill)
                            .background(shaded(Brand::primaryButtonFill, state), buttonRadius);
    return dimmed(button, state, 0.8);
}

View SecondaryButtonStyle::body(const View& label, const ButtonState& state) const
{
    const View button = framed(label.medium().color(shaded(Brand::textPrimary, state)), fill)
                            .background(shaded(Brand::cardFill, state), buttonRadius)
                            .border(Brand::strongLine, buttonRadius);
    return dimmed(button, state, 0.7);
}

View DestructiveButtonStyle::body(const View& label, const ButtonState& state) const
{
    const View button = framed(label.medium().color(shaded(Brand::warnText, state)), false)
                            .background(shaded(Brand::warnFill, state), buttonRadius)
                            .border(Brand::warn.opacity(0.45), buttonRadius);
    return dimmed(button, state, 0.7);
}

View LinkButtonStyle::body(const View& label, const ButtonState& state) const
{
    const View text = label.size(12).semibold().color(shaded(Brand::accent, state)).lineLimit(1, Truncation::middle);
    return dimmed(text.padding(inset ? 8 : 0, 0).height(24), state, 0.6);
}

View HoverStyle::body(const View& label, const ButtonState& state) const
{
    // A press jumps to the full highlight without waiting for the hover to fade in.
    const double highlight = !state.enabled ? 0 : state.pressed ? 1 : state.hoverAmount;
    // A selected row keeps its fill whatever the highlight is, even when disabled.
    return label.background(selected ? Brand::selectedFill : Brand::hoverFill.opacity(highlight), radius);
}

View MenuRowStyle::body(const View& label, const ButtonState& state) const
{
    const View text = label.size(13).weight(Weight::regular).color(Brand::textPrimary);
    // Follows the flag and not `hoverAmount`, so the highlight switches at once instead of fading.
    return text.padding(8, 0).height(28).background(state.hovered ? Brand::line : Brand::clear, 6);
}

View TileButtonStyle::body(const View& label, const ButtonState& state) const
{
    return label.overlay(RoundedRectangle(state.hovered ? Brand::hoverFill : Brand::clear, 9));
}

View PlainButtonStyle::body(const View& label, const ButtonState& state) const
{
    return label.opacity(state.pressed ? 0.7 : 1);
}

} // namespace halvorin
