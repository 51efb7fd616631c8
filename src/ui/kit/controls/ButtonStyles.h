#pragma once

#include "ui/kit/controls/Button.h"

namespace halvorin {

/// The main action of a card or a page.
struct PrimaryButtonStyle {
    /// Takes all the width it is offered.
    bool fill = false;

    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return {7, 3}; }
};

/// A further action, or one that stands alone.
struct SecondaryButtonStyle {
    /// Takes all the width it is offered.
    bool fill = false;

    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return {7, 2}; }
};

/// An action that destroys something.
struct DestructiveButtonStyle {
    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return {7, 2}; }
};

/// A small text action in the accent colour.
struct LinkButtonStyle {
    /// Without it the text lines up with the texts around it.
    bool inset = false;

    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return inset ? FocusRing{6, 0} : FocusRing{2, 4}; }
};

/// A row or a tile that is a button: only a highlight behind a label that brings its own font and padding.
struct HoverStyle {
    double radius = 0;
    bool selected = false;

    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return {radius}; }
};

/// A row like an item of a menu.
struct MenuRowStyle {
    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return {6}; }
};

/// A highlight in front of a label that is a card of its own.
struct TileButtonStyle {
    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return {9}; }
};

/// The label as it is, dimmed while pressed.
struct PlainButtonStyle {
    /// Of the focus ring.
    Corners corners = capsule;

    View body(const View& label, const ButtonState& state) const;
    FocusRing focusRing() const { return {corners, 2}; }
};

} // namespace halvorin
