/*
 * Composes the small shared elements, from status pills and icon tiles to chips and the search
 * field, out of texts, symbols, shapes and buttons. Pills, lettered tiles and filter chips take
 * their colours from the one table in `colorsOf`, so a tone looks alike in all three. The filter
 * controls hold no state: they show what they are given and report a click or an edit through a
 * callback, and their owner must pass the new values back in. `AppIcon` decides between icon and
 * letter only when its reader gets a context.
 */
#include "ui/kit/controls/Components.h"

#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/controls/Symbol.h"
#include "ui/kit/core/State.h"
#include "ui/kit/layout/Shapes.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/style/AppIcons.h"
#include "ui/kit/text/Text.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace halvorin {

namespace {

struct ToneColors {
    Color text;
    Color fill;
};

ToneColors colorsOf(Tone tone)
{
    switch (tone) {
    case Tone::warn: return {Brand::warnText, Brand::warnFill};
    case Tone::plain: return {Brand::textBody, Brand::plainFill};
    case Tone::ok: return {Brand::okText, Brand::okFill};
    }
    // The switch has no default, so that a compiler can warn when a new tone lacks colours.
    // Reaching this point is undefined behaviour, so `tone` must be one of the named values.
    Q_UNREACHABLE();
}

// Leaves the width open: the constructor fixes it at the full text, while `maxWidth` lets it
// shorten.
View pillFace(const QString& text, Tone tone, bool small)
{
    const ToneColors colors = colorsOf(tone);
    const View label = Text(text).semibold().color(colors.text).lineLimit(1, Truncation::middle);
    return (small ? label.size(11).padding(6, 1) : label.size(11.5).padding(9, 3)).background(colors.fill, capsule);
}

QString firstCharacter(const QString& text)
{
    // Cuts at a grapheme, so an "e" followed by a combining accent stays whole although it takes
    // two QChars. For an empty text the finder gives -1, and `left` then returns the whole text,
    // which is empty.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    return text.left(finder.toNextBoundary());
}

View letteredTile(const QString& name, double size, bool neutral)
{
    const ToneColors colors = colorsOf(neutral ? Tone::plain : Tone::ok);
    const View letter = Text(firstCharacter(name).toUpper()).color(colors.text).fixedSize();
    // All measures scale with the tile: at a size of 40 the letter is 21 when neutral and 17.2
    // otherwise, and the corners are 10.
    return (neutral ? letter.size(size * 0.525).semibold() : letter.size(size * 0.43).bold())
        .frame(size, size)
        .background(colors.fill, size / 4);
}

View picture(AppIcons& icons, const MacText& bundlePath)
{
    // The path is copied but `icons` is held by reference, so it must outlive every view that
    // draws with this.
    return Canvas([&icons, bundlePath](QPainter& painter, QSizeF size, const Theme&) {
        // The painter's own scaling skips pixels when it shrinks by more than half.
        const QSize pixels = (size * std::max(2.0, painter.device()->devicePixelRatioF())).toSize();
        // With at least two pixels per point, a size of 32 on a plain screen asks for 64 pixels,
        // which the painter halves and no more. At a ratio of 3 it asks for 96, which are drawn
        // one to one.
        painter.drawImage(QRectF({}, size), icons.drawn(bundlePath, pixels));
    });
}

} // namespace

View Dot(Color color, double size)
{
    return Capsule(color).frame(size, size);
}

Pill::Pill(QString text, Tone tone)
    : Pill(std::move(text), tone, false)
{
}

// The base is initialized before the members, so the face is built before `text` is moved from.
// The three members repeat what went into the face because `small` and `maxWidth` have to build it
// anew.
Pill::Pill(QString text, Tone tone, bool small)
    : View(pillFace(text, tone, small).fixedSize())
    , m_text(std::move(text))
    , m_tone(tone)
    , m_small(small)
{
}

Pill Pill::small() const
{
    return {m_text, m_tone, true};
}

View Pill::maxWidth(double limit) const
{
    // Starts from the bare face, as this pill's own view is already fixed at full width. The
    // result is a plain `View`, so `small` has to be called before `maxWidth`.
    return pillFace(m_text, m_tone, m_small).maxWidth(limit).tooltip(m_text);
}

View IconTile(const QString& symbol, Color foreground, Color background, double size)
{
    return Symbol(symbol)
        .size(size / 2)
        .semibold()
        .color(foreground)
        .frame(size, size)
        .background(background, 0.27 * size);
}

View AppIcon(const std::optional<MacText>& path, const MacText& name, double size, bool neutral)
{
    const auto icon = [bundle = path.value_or(MacText()), name, size, neutral](const ViewContext& context) {
        // Falls back to the letter when there is no path, when the context has no icon store, or
        // when the store's icon is null. The pointer is tested before it is used.
        const bool hasIcon = !bundle.isEmpty() && context.icons && !context.icons->icon(bundle).isNull();
        return hasIcon ? picture(*context.icons, bundle).frame(size, size)
                       : letteredTile(ShownName::cleaned(name), size, neutral);
    };
    // Screen readers skip the icon, letter included, so the app's name must also stand somewhere
    // else.
    return Reader(icon).accessibilityHidden();
}

View SensorLegend()
{
    const auto entry = [](Sensor sensor, const char* title) {
        return HStack(4, {Dot(Brand::color(sensor), 6), Text(title)});
    };
    return HStack(9, {entry(Sensor::camera, "Camera"), entry(Sensor::mic, "Mic"), entry(Sensor::screen, "Screen")})
        .size(11)
        .weight(Weight::regular)
        .color(Brand::textSecondary)
        .fixedSize();
}

View SectionLabel(const QString& text)
{
    return Text(text).size(12).semibold().color(Brand::textSecondary).accessibilityRole(QAccessible::Heading);
}

View EmptyNote(const QString& text, const std::optional<QString>& symbol)
{
    return HStack(6,
        {when(symbol, Symbol).size(11).semibold().color(Brand::accent),
            Text(text).size(12).weight(Weight::regular).color(Brand::textSecondary)});
}

namespace {

template <typename Items, typename Chip>
View chipFlow(const Items& items, const Chip& chip, bool mono)
{
    // Font, colour and line limit are set once on the flow, for both kinds of chips; only padding,
    // background and tooltip belong to the single chip.
    return FlowLayout(6, {forEach(items, chip)})
        .size(12)
        .monospaced(mono)
        .color(Brand::textBody)
        .lineLimit(1, Truncation::middle)
        .selectable();
}

} // namespace

View ChipList(const QStringList& items, bool mono)
{
    return chipFlow(
        items,
        [](const QString& item) { return Text(item).padding(8, 3).background(Brand::plainFill, 6).tooltip(item); },
        mono);
}

View ChipList(const std::vector<MacText>& names, bool mono)
{
    const auto chip = [](const MacText& name) {
        return AppName(name).padding(8, 3).background(Brand::plainFill, 6).tooltip(ShownName::cleaned(name));
    };
    return chipFlow(names, chip, mono);
}

View FilterChip(const QString& title, std::optional<qint64> count, bool selected, Action action)
{
    const ToneColors colors = colorsOf(selected ? Tone::ok : Tone::plain);
    // No count shows nothing, whereas a count of 0 shows "0".
    const View number = when(count, [](qint64 value) { return Text(QString::number(value)); })
                            .tabular()
                            .color(selected ? Brand::okText.opacity(0.75) : Brand::textSecondary);
    const View label = HStack(5, {Text(title).color(colors.text), number})
                           .size(12)
                           .weight(selected ? Weight::semibold : Weight::medium)
                           .lineLimit(1)
                           .padding(10, 0)
                           .height(26)
                           .background(colors.fill, capsule)
                           .border(selected ? Brand::accent.opacity(0.35) : Brand::clear, capsule);
    // The plain style only dims the chip while pressed, so the selection shows in the label's
    // colours and weight. It is also passed on for screen readers, which cannot see those.
    return Button(label, PlainButtonStyle{}, std::move(action)).accessibilitySelected(selected);
}

View FilterField::body() const
{
    // Clearing is an edit like any other: it calls `onChange` with an empty text, and the field
    // empties once its owner passes that back.
    const View clear = Button(Symbol("xmark.circle.fill"), PlainButtonStyle{}, std::bind_front(onChange, QString()));
    const View field = TextField(prompt, text, onChange).size(12.5).color(Brand::textPrimary);
    // Shared by background and ring, so that the ring follows the field's own curve.
    constexpr double corners = 7;
    return FieldFocusRing(HStack(6,
                              {Symbol("magnifyingglass").semibold(), field.accessibilityLabel(label.value_or(prompt)),
                                  when(clearable && !text.isEmpty(), clear.accessibilityLabel("Clear"))})
                              .size(11)
                              .color(Brand::textSecondary)
                              .padding(9, 0)
                              .frame(width, 28)
                              .background(Brand::fieldFill, corners),
        corners);
}

} // namespace halvorin
