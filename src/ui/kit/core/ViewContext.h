#pragma once

#include "ui/kit/style/Brand.h"

#include <memory>

namespace halvorin {

class AppIcons;
class Files;
struct Appearance;

namespace kit {
class FontResolver;
}

/// What a window is given from outside. The services must outlive it.
struct Surroundings {
    /// Followed while the window lives. Without one the window is light.
    const Appearance* appearance = nullptr;
    /// Where app icons come from. Without it every app shows its lettered tile.
    const Files* files = nullptr;
    double titleBarHeight = 52;
    /// Finds the faces of the window's texts. Without one the window has its own, which the windows it opens share.
    std::shared_ptr<kit::FontResolver> fonts;
};

enum class Weight { regular = 400, medium = 500, semibold = 600, bold = 700, heavy = 800 };
enum class Truncation { tail, middle };
enum class TextAlignment { leading, center, trailing };

/// What decides the shape of a text, as opposed to its colour.
struct TextStyle {
    double size = 13;
    Weight weight = Weight::regular;
    bool monospaced = false;
    bool tabular = false;
    double tracking = 0;
    double lineSpacing = 0;
    /// 0 for any number of lines.
    int lineLimit = 0;
    double minimumScale = 1;
    Truncation truncation = Truncation::tail;
    TextAlignment alignment = TextAlignment::leading;

    bool operator==(const TextStyle&) const = default;
};

/// What flows down from the root to every view, changed on the way by modifiers. `Reader` shows it to a view.
struct ViewContext {
    Theme theme;
    double titleBarHeight = 52;
    const Files* files = nullptr;
    AppIcons* icons = nullptr;
    kit::FontResolver* fonts = nullptr;
    TextStyle text;
    Color color = Brand::textPrimary;
    bool selectable = false;
    bool readByLine = false;
    bool focusable = false;
    bool enabled = true;
    bool accessible = true;

    bool operator==(const ViewContext&) const = default;
};

} // namespace halvorin
