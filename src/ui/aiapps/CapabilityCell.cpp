/*
 * Draws one capability as a tile: the kind chooses the symbol, and the level chooses the colours
 * and the weight of the value.
 */
#include "ui/aiapps/CapabilityCell.h"

#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

using Kind = AIAppState::Capability::Kind;
using Level = AIAppState::Level;

// What a level changes in a tile; the symbol itself depends on the kind.
struct Look {
    Color symbol;
    Color tile;
    Color value;
    Weight weight;
};

Look lookOf(Level level)
{
    // There is no default case, so a compiler can warn when a new level is not handled here.
    switch (level) {
    case Level::off: return {Brand::textFaint, Brand::plainFill, Brand::textMuted, Weight::regular};
    case Level::on: return {Brand::accent, Brand::okFill, Brand::textPrimary, Weight::semibold};
    case Level::warn: return {Brand::warn, Brand::warnTileFill, Brand::warnText, Weight::semibold};
    }
    Q_UNREACHABLE();
}

QString symbolOf(Kind kind)
{
    switch (kind) {
    case Kind::files: return "folder";
    case Kind::screen: return Brand::symbol(Sensor::screen);
    case Kind::otherApps: return "cursorarrow";
    case Kind::microphone: return Brand::symbol(Sensor::mic);
    }
    Q_UNREACHABLE();
}

} // namespace

View CapabilityCell(const AIAppState::Capability& capability)
{
    // The value may be cut to one line, so its tooltip gives it in full.
    const Look look = lookOf(capability.level);
    const View texts = VStack(Align::leading, 0,
        {
            Text(rawValue(capability.kind)).size(11).color(Brand::textMuted),
            Text(capability.value).weight(look.weight).color(look.value).lineLimit(1).tooltip(capability.value),
        });
    // Shared by the outline and the readable block, so that their corners coincide.
    constexpr double corners = 9;
    const View cell = HStack(9, {IconTile(symbolOf(capability.kind), look.symbol, look.tile, 26), texts, Spacer(0)})
                          .padding(10, 8)
                          .outlinedBox(corners);
    return ReadableBlock(cell, corners).key(capability.id());
}

} // namespace halvorin
