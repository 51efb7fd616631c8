#pragma once

#include "base/ShownName.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// Part of a text, with a colour or a weight of its own.
struct TextRun {
    QString text;
    std::optional<Color> color;
    std::optional<Weight> weight;
    /// An app's name: where the text must be shortened, the name loses its middle and the rest stays whole.
    bool isName = false;

    bool operator==(const TextRun&) const = default;
};

/// Plain text, never markup, styled by the modifiers around it. It is as wide as it needs, wraps when it is offered
/// less, and is always as tall as its lines: only `lineLimit` shortens it.
View Text(QString text);

/// One text made of several runs: `StyledText({{name, Brand::textPrimary, Weight::semibold}, {" " + detail}})`.
View StyledText(std::vector<TextRun> runs);

/// A sentence about an app, whose name gives way first where it does not fit.
View NamedText(const NamedSentence& sentence);
/// An app's name on its own, as it is shown. Where it does not fit, it loses its middle.
View AppName(const MacText& name);

/// A text of the Mac's is shown only as `AppName`, `NamedText` or what `ShownName` makes of it.
static_assert(!std::is_invocable_v<View (*)(QString), MacText>, "a text of the Mac's is no QString");
static_assert(!std::is_constructible_v<TextRun, MacText>, "nor a run of a text");

} // namespace halvorin
