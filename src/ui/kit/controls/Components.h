#pragma once

#include "base/MacText.h"
#include "insights/Tone.h"
#include "ui/kit/core/View.h"
#include "ui/kit/text/TextField.h"

#include <QStringList>

namespace halvorin {

View Dot(Color color, double size);

/// A status in a capsule. It keeps its full width, even where that sticks out, unless it is given a `maxWidth`.
class Pill : public View {
public:
    Pill(QString text, Tone tone);

    Pill small() const;
    /// Stands at the leading edge of a frame of at most `limit`, shortened in the middle, with the text as tooltip.
    View maxWidth(double limit) const;

private:
    Pill(QString text, Tone tone, bool small);

    QString m_text;
    Tone m_tone;
    bool m_small;
};

/// A symbol on a rounded square.
View IconTile(const QString& symbol, Color foreground, Color background, double size);

/// The icon of the bundle at `path`, or else the first letter of `name` on a tile: grey when `neutral`, else green.
View AppIcon(const std::optional<MacText>& path, const MacText& name, double size, bool neutral);

/// Names the three sensors' colours.
View SensorLegend();

/// The caption above a section.
View SectionLabel(const QString& text);

/// What a section says when it has nothing to list.
View EmptyNote(const QString& text, const std::optional<QString>& symbol = {});

/// Short texts that can be selected and copied, wrapping like words.
View ChipList(const QStringList& items, bool mono = false);
/// Names that the Mac gave, each a chip that shows it as `AppName` does.
View ChipList(const std::vector<MacText>& names, bool mono = false);

/// One choice of a filter. Its owner keeps the selection.
View FilterChip(const QString& title, std::optional<qint64> count, bool selected, Action action);

/// A search field. Its owner keeps `text`, and changes it in `onChange`.
struct FilterField {
    QString prompt;
    QString text;
    TextChanged onChange;
    double width = 220;
    /// Offers a clear button while there is text.
    bool clearable = true;
    /// For screen readers, in place of the prompt.
    std::optional<QString> label;

    View body() const;
};

} // namespace halvorin
