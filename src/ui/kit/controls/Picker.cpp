#include "ui/kit/controls/Picker.h"

#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/controls/Symbol.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

namespace halvorin {

View Picker::body() const
{
    std::vector<MenuItem> items;
    std::vector<View> titles;
    QString value;
    for (const QString& option : options) {
        const bool chosen = items.size() == selection;
        items.push_back({option, chosen ? Action() : std::bind_front(onChange, items.size()), chosen});
        // The unseen titles hold the button at the width of the widest.
        titles.push_back(Text(option).opacity(chosen));
        if (chosen)
            value = option;
    }
    const View label = HStack(defaultSpacing,
        {ZStack(Align::leading, std::move(titles)),
            Symbol("chevron.up.chevron.down").size(11).bold().color(Brand::accent)});
    // The arrow keys step through the options, as in a combo box, without opening the menu.
    const auto step = [count = size_t(options.size()), chosen = selection, onChange = onChange](bool down) {
        return [=] {
            const size_t next = chosen >= count ? (down ? 0 : count - 1) : down ? chosen + 1 : chosen - 1;
            if (next < count)
                onChange(next);
        };
    };
    return MenuButton(label.padding({.left = -2, .right = -5}), SecondaryButtonStyle{}, std::move(items))
        .accessibilityRole(QAccessible::ComboBox)
        .accessibilityLabel(name)
        .accessibilityValue(value)
        .accessibilityLive()
        .onKey(Qt::Key_Down, step(true))
        .onKey(Qt::Key_Up, step(false));
}

} // namespace halvorin
