/*
 * Sets the palette and font that the application hands to its Qt widgets. The font is set once,
 * while the palette is built from the brand's colours for the current theme, first at the call and
 * then again as `dark` changes, for as long as the returned subscription stands.
 */
#include "ui/kit/style/StockWidgetLook.h"

#include "platform/Appearance.h"
#include "ui/kit/style/Brand.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace halvorin {

namespace {

QPalette brandPalette(const Theme& theme)
{
    // This constructor derives the shades of bevels and frames.
    QPalette palette(Brand::cardFill.resolved(theme), Brand::chromeBackground.resolved(theme));
    const std::pair<QPalette::ColorRole, Color> colors[] = {
        {QPalette::Base, Brand::windowBackground},
        {QPalette::AlternateBase, Brand::tableHeaderFill},
        {QPalette::PlaceholderText, Brand::textMuted},
        {QPalette::Highlight, Brand::logoTeal},
        {QPalette::HighlightedText, Brand::white},
        {QPalette::Link, Brand::accent},
    };
    for (const auto& [role, color] : colors)
        palette.setColor(role, color.resolved(theme));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, Brand::textPrimary.resolved(theme));
        // `setColor` without a group has just set this role for disabled widgets too, so the faint
        // colour has to come second or it would be overwritten.
        palette.setColor(QPalette::Disabled, role, Brand::textFaint.resolved(theme));
    }
    return palette;
}

} // namespace

Subscription styleStockWidgets(const Appearance& appearance)
{
    QFont font(QStringList{Brand::Fonts::text, Brand::Fonts::emoji});
    font.setPixelSize(13);
    QApplication::setFont(font);

    // This keeps a reference, so `appearance` has to outlive the subscription.
    const auto applyPalette = [&appearance] { QApplication::setPalette(brandPalette({.dark = *appearance.dark})); };
    applyPalette();
    return appearance.dark.observe(applyPalette);
}

} // namespace halvorin
