/*
 * Turns a two-shade colour into the QColor for one theme.
 */
#include "ui/kit/style/Color.h"

#include <algorithm>

namespace halvorin {

QColor Color::resolved(const Theme& theme) const
{
    const Shade& shade = theme.dark ? m_dark : m_light;
    // Increase Contrast replaces the shade's own opacity, but m_opacity still applies: a line made
    // with opacity(0.5) comes out at 0.25.
    const float opacity = m_followsContrast && theme.increaseContrast ? 0.5f : shade.opacity;
    const auto channel = [this](int value) { return std::clamp(value + qRound(255 * m_brightness), 0, 255); };
    QColor color(channel(qRed(shade.rgb)), channel(qGreen(shade.rgb)), channel(qBlue(shade.rgb)));
    color.setAlphaF(std::clamp(opacity * m_opacity, 0.0f, 1.0f));
    return color;
}

} // namespace halvorin
