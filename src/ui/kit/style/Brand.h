#pragma once

#include "store/Enumerations.h"
#include "ui/kit/style/Color.h"

#include <QStringList>

/// Every colour and font that Halvorin draws with, by role. Adaptive colours give their dark value first.
namespace halvorin::Brand {

// Text
inline constexpr Color textPrimary = Color::adaptive(0xF2F2F7, 0x1D1D1F);
inline constexpr Color textBody = Color::adaptive(0xD1D1D6, 0x3A3A3C);
inline constexpr Color textSecondary = Color::adaptive(0xA1A1A6, 0x636366);
inline constexpr Color textMuted = Color::adaptive(0xA1A1A6, 0x68686D);
inline constexpr Color textFaint = Color::adaptive(0x636366, 0xAEAEB2);

// Surfaces
inline constexpr Color trayBackground = Color::adaptive(0x1E1E20, 0xF0F0F3);
inline constexpr Color cardFill = Color::adaptive(0x2C2C2E, 0xFFFFFF);
inline constexpr Color windowBackground = Color::adaptive(0x1C1C1E, 0xFFFFFF);
inline constexpr Color chromeBackground = Color::adaptive(0x242426, 0xF6F6F8);
inline constexpr Color plainFill = Color::adaptive(0x3A3A3C, 0xF2F2F5);
inline constexpr Color fieldFill = Color::adaptive(0x38383A, 0xE9E9EC);
inline constexpr Color tableHeaderFill = Color::adaptive(0x262628, 0xFAFAFB);
inline constexpr Color trackFill = Color::adaptive(0x3A3A3C, 0xEDEDF0);
inline constexpr Color neutralTint = Color::adaptive(0x545458, 0xC7C7CC);
inline constexpr Color primaryButtonFill = Color::adaptive(0xE5E5EA, 0x1D1D1F);
inline constexpr Color primaryButtonText = Color::adaptive(0x1D1D1F, 0xFFFFFF);

// All is well
inline constexpr Color okText = Color::adaptive(0x9FD6C5, 0x0A5648);
inline constexpr Color okFill = Color::adaptive(0x173F36, 0xE3F2EE);
inline constexpr Color accent = Color::adaptive(0x4FBFA6, 0x0E6E5C);
/// A switch that is on: its white knob and the ring of its focus each stand 3:1 apart from it, and it from the window.
inline constexpr Color switchOn = Color::adaptive(0x3C9A85, 0x0E6E5C);
/// The ring of a focused control filled with the accent, 3:1 apart from that fill and from the window.
inline constexpr Color focusRingOnAccent = Color::adaptive(0xFFFFFF, 0x000000);

// Sensors
inline constexpr Color camera = Color::adaptive(0x6FD0B8, 0x0E6E5C);
inline constexpr Color mic = Color::adaptive(0x3C9A85, 0x4FA593);
inline constexpr Color screen = Color::adaptive(0x2B6B5D, 0x8CCBBA);

// Something needs attention
inline constexpr Color warnText = Color::adaptive(0xF5C469, 0x8A5300);
inline constexpr Color warnFill = Color::adaptive(0x43320F, 0xFFF4DC);
inline constexpr Color warnTileFill = Color::adaptive(0x4A3610, 0xFFF1D6);
inline constexpr Color warn = Color::adaptive(0xF5A524, 0xB26A00);
inline constexpr Color attentionFill = Color::adaptive(0x2E2817, 0xFFFBF2);
inline constexpr Color amber = Color::fixed(0xF5A524);
inline constexpr Color onAmber = Color::fixed(0x3D2600);
inline constexpr Color menuBarBadge = amber;

// Highlights
inline constexpr Color hoverFill({0xFFFFFF, 0.07f}, {0x000000, 0.05f});
inline constexpr Color selectedFill({0x4FBFA6, 0.26f}, {0x0E6E5C, 0.12f});

// Lines
inline constexpr Color line = Color::line(0.14f, 0.12f);
inline constexpr Color strongLine = Color::line(0.22f, 0.18f);
inline constexpr Color faintLine = Color::line(0.09f, 0.08f);

// The same in every appearance
inline constexpr Color logoTeal = Color::fixed(0x0E6E5C);
inline constexpr Color white = Color::fixed(0xFFFFFF);
inline constexpr Color black = Color::fixed(0x000000);
inline constexpr Color clear = black.opacity(0);

/// The faces that text is set in. Halvorin's own look is named here; every other script takes the sans face that the
/// system has for it, a serif one only where it has no sans face (`kit::FontResolver`).
namespace Fonts {

inline const QString text = QStringLiteral("Inter");
/// Paths, and whatever else must line up character by character.
inline const QString monospaced = QStringLiteral("JetBrains Mono");
/// Emoji, in colour.
inline const QString emoji = QStringLiteral("Noto Color Emoji");

} // namespace Fonts

/// The width of outlines and dividers: one device pixel of the least dense screen.
double hairline();

Color color(Sensor sensor);

/// Names for `Symbol`.
QString symbol(Sensor sensor);
QString symbol(AlertType type);

} // namespace halvorin::Brand
