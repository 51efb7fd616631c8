#pragma once

#include <QColor>

namespace halvorin {

/// The appearance in which a view is drawn.
struct Theme {
    bool dark = false;
    bool increaseContrast = false;
    bool reduceMotion = false;

    bool operator==(const Theme&) const = default;
};

/// A colour with one shade for each appearance, chosen when it is drawn. Views take theirs from Brand.h.
class Color {
public:
    struct Shade {
        /// 0xRRGGBB
        QRgb rgb = 0;
        float opacity = 1;

        bool operator==(const Shade&) const = default;
    };

    constexpr Color(Shade dark, Shade light)
        : m_dark(dark)
        , m_light(light)
    {
    }

    static constexpr Color adaptive(QRgb dark, QRgb light) { return {{dark}, {light}}; }
    static constexpr Color fixed(QRgb rgb) { return adaptive(rgb, rgb); }

    /// Translucent white on dark and black on light, both stronger with Increase Contrast.
    static constexpr Color line(float darkOpacity, float lightOpacity)
    {
        Color color({0xFFFFFF, darkOpacity}, {0x000000, lightOpacity});
        color.m_followsContrast = true;
        return color;
    }

    /// The same colour, `factor` times as opaque.
    constexpr Color opacity(double factor) const
    {
        Color color = *this;
        color.m_opacity *= float(factor);
        return color;
    }

    /// With `amount` (-1 to 1) added to red, green and blue.
    constexpr Color brightness(double amount) const
    {
        Color color = *this;
        color.m_brightness += float(amount);
        return color;
    }

    QColor resolved(const Theme& theme) const;

    bool operator==(const Color&) const = default;

private:
    Shade m_dark;
    Shade m_light;
    float m_opacity = 1;
    float m_brightness = 0;
    bool m_followsContrast = false;
};

} // namespace halvorin
