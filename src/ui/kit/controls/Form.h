#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// A scrolling page of `FormSection`s.
View Form(std::vector<View> sections);

/// Rows in a rounded box, with lines between them. Each view of a Group is a row; without rows there is no box.
struct FormSection {
    QString header;
    std::vector<View> rows;
    View footer;

    View body() const;
};

/// A row with `label` at its leading edge and `control`, at its ideal size, at the trailing edge.
View LabeledContent(const View& label, const View& control);

/// A row that states `value`, and reads as one element. The value wraps when room is short.
View LabeledValue(const View& label, const QString& value, Color color = Brand::textSecondary);

/// A symbol and a title. The titles of labels below each other line up, whatever their symbols' widths.
View Label(const QString& title, const QString& symbol, Color symbolColor = Brand::textSecondary);

/// Small print: a caption, or a section's footer.
View Footnote(const QString& text);

} // namespace halvorin
