#pragma once

#include "base/MacText.h"

namespace halvorin {

/// Reads a text of the Mac's for what the platform does with it.
struct PlatformReading {
    static const QString& characters(const MacText& text) { return text.characters(); }
};

/// The text as the system's own calls take it: a path for the file system, the file manager and the icons, a bundle
/// identifier for the workspace. Only the platform and the readers, which work out paths and names from it, include
/// this; above them a `MacText` goes whole into the calls of the platform's that take one.
inline const QString& forPlatform(const MacText& text)
{
    return PlatformReading::characters(text);
}

} // namespace halvorin
