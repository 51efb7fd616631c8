#include "ui/settings/SettingsRow.h"

#include "ui/kit/Kit.h"

namespace halvorin {

View SettingsRow::body() const
{
    // Several rows have buttons of the same name, which only the title tells apart.
    return LabeledContent(
        VStack(Align::leading, 2, {Text(title), when(caption, Footnote)}), control.accessibilityHint(title));
}

} // namespace halvorin
