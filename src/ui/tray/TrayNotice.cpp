/*
 * Lays out one notice: the icon, then the text, with the action either under the text or at the
 * end of the line.
 */
#include "ui/tray/TrayNotice.h"

namespace halvorin {

View TrayNotice::body() const
{
    // The divider is inset by 10 + 22 + 9 = 41, which is where the text column begins, so it
    // starts under the text and not under the icon.
    constexpr double margin = 10;
    constexpr double iconSize = 22;
    constexpr double gap = 9;
    // False also when there is no title, and the right margin then stays at 10 instead of 2.
    const bool actionBeside = actionTitle && !actionBelow;

    const View icon = attention ? IconTile(symbol, Brand::warn, Brand::warnTileFill, iconSize)
                                : IconTile(symbol, Brand::accent, Brand::okFill, iconSize);
    const View message = Text(text).size(12).color(Brand::textBody).lineSpacing(1).focusable().accessibilityLive(true);
    const View button = when(actionTitle, [&](const QString& title) {
        return Button(title, LinkButtonStyle{.inset = actionBeside}, action)
            .fixedSize()
            .accessibilityLabel(joinedForSpeech({title, text}));
    });
    const View column = VStack(Align::leading, 2,
        {
            message.frame({.maxWidth = unlimited, .minHeight = iconSize, .align = Align::leading}),
            when(actionBelow, button),
        });
    // A button beside the text brings most of the margin with it.
    return HStack(Align::top, gap, {icon, column, when(actionBeside, button)})
        .padding({.left = margin, .right = actionBeside ? 2 : margin, .top = 7, .bottom = 7})
        .overlay(when(divider, Divider(Brand::faintLine).padding({.left = margin + iconSize + gap})), Align::top);
}

} // namespace halvorin
