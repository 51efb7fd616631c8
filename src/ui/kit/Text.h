#pragma once

#include "ui/kit/View.h"

namespace halvorin {

/// Part of a text, with a colour or a weight of its own.
struct TextRun {
    QString text;
    std::optional<Color> color;
    std::optional<Weight> weight;

    bool operator==(const TextRun&) const = default;
};

/// Plain text, never markup, styled by the modifiers around it. It is as wide as it needs, wraps when it is offered
/// less, and is always as tall as its lines: only `lineLimit` shortens it.
View Text(QString text);

/// One text made of several runs: `StyledText({{name, Brand::textPrimary, Weight::semibold}, {" " + detail}})`.
View StyledText(std::vector<TextRun> runs);

} // namespace halvorin
