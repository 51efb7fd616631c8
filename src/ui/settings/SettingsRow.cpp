#include "ui/settings/SettingsRow.h"

#include "ui/kit/Kit.h"

namespace halvorin {

View SettingsRow::body() const
{
    // Several rows have buttons of the same name, which only the title tells apart, and the caption says what the
    // button is about.
    // The title and the caption read as one, so that a short caption such as a size is not passed over.
    return LabeledContent(VStack(Align::leading, 2, {Text(title), when(caption, Footnote)}).accessibilityCombined(),
        control.accessibilityHint(caption ? joinedForSpeech({title, *caption}, ". ") : title));
}

} // namespace halvorin
