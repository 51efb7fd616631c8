/*
 * Draws the grid of tiles for what is in use now and, below it, the apps behind the open tile. A
 * click stores the tile's kind in the shared choices, and the cell, its chevron and the detail all
 * ask those choices whether the tile is open, so they cannot disagree.
 */
#include "ui/tray/TrayContent.h"

namespace halvorin {

namespace {

using Tile = TrayState::Tile;

View statusDot(bool active)
{
    const View halo = Dot(Brand::accent.opacity(0.25), 11);
    return Dot(active ? Brand::accent : Brand::neutralTint, 6).background(when(active, halo));
}

} // namespace

View TrayContent::rightNow() const
{
    const auto cell = [&](const Tile& tile) { return tileCell(tile).key(tile.id()); };
    // The choices hold at most one kind, so the first open tile is enough.
    const auto open = std::ranges::find_if(state.tiles, [&](const Tile& tile) { return choices.isOpen(tile); });
    // The detail is passed as a lambda so that `open` is not dereferenced here: with no open tile
    // it is the end iterator.
    return VStack(Align::leading, 6,
        {
            SectionLabel("Right now").padding(4, 0),
            Grid({1, 1, 1}, 6, {forEach(state.tiles, cell)}),
            when(open != state.tiles.end(), [&] { return tileDetail(*open).fadeIn(Animation::easeOut(0.15)); }),
        });
}

View TrayContent::tileCell(const Tile& tile) const
{
    const QString caption = rawValue(tile.kind);
    // With no names there is nothing to unfold, so the cell is a plain face and not a button, and
    // its value is spoken in place of the names.
    if (tile.names.isEmpty())
        return tileFace(tile).accessibilityLabel(caption).accessibilityValue(tile.value);

    const QString names = tile.names.join(", ");
    // The tile is copied into the action, so a click judges open or closed by the names as they
    // were drawn.
    return Button(tileFace(tile), TileButtonStyle{}, std::bind_front(&TrayChoices::toggleTile, &choices, tile))
        .tooltip(names)
        .accessibilityLabel(caption)
        .accessibilityValue(names)
        .accessibilityExpanded(choices.isOpen(tile))
        .accessibilityHint("Shows which apps");
}

View TrayContent::tileFace(const Tile& tile) const
{
    const View chevron =
        Symbol(choices.isOpen(tile) ? "chevron.up" : "chevron.down").size(9).bold().color(Brand::textMuted);
    const View heading = HStack(5,
        {
            statusDot(tile.active),
            Text(rawValue(tile.kind)).size(11.5).color(tile.active ? Brand::okText : Brand::textSecondary),
            Spacer(0),
            when(!tile.names.isEmpty(), chevron),
        });
    return VStack(Align::leading, 3, {heading, Text(tile.value).semibold()})
        .lineLimit(1)
        .fillWidth()
        .padding(10, 8)
        .cardBackground(cardRadius, tile.active ? Brand::okFill : Brand::cardFill);
}

View TrayContent::tileDetail(const Tile& tile) const
{
    // The keyboard tile lists apps that are able to read keys, not apps in the act of using
    // something, so it needs a heading of its own.
    const QString heading =
        tile.kind == Tile::Kind::keyboard ? "Apps that can read your keystrokes" : rawValue(tile.kind) + " in use by";
    return VStack(Align::leading, 6, {Text(heading).size(11.5).color(Brand::textSecondary), ChipList(tile.names)})
        .fillWidth()
        .padding(10, 8)
        .cardBackground(cardRadius);
}

} // namespace halvorin
