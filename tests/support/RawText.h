#pragma once

#include "base/MacText.h"

#include <QStringList>

namespace halvorin {

/// Only tests read a `MacText`'s characters outside the shown forms and the store.
struct MacTextInTests {
    static const QString& characters(const MacText& text) { return text.characters(); }
};

namespace testing {

/// The characters as the Mac gave them, for comparing what was kept with what was given.
inline const QString& raw(const MacText& text)
{
    return MacTextInTests::characters(text);
}

inline QStringList raw(const QList<MacText>& texts)
{
    QStringList characters;
    for (const MacText& text : texts)
        characters.append(raw(text));
    return characters;
}

/// Texts as the Mac would give them.
inline QList<MacText> macTexts(const QStringList& texts)
{
    return {texts.begin(), texts.end()};
}

} // namespace testing

} // namespace halvorin
