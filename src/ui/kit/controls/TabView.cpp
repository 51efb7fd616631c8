#include "ui/kit/controls/TabView.h"

#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/controls/Symbol.h"
#include "ui/kit/core/State.h"
#include "ui/kit/layout/Shapes.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

namespace halvorin {

using namespace kit;

namespace {

View tabButton(const Tab& tab, bool selected, Action select)
{
    const View label = HStack(6, {Symbol(tab.symbol), Text(tab.title).lineLimit(1)})
                           .medium()
                           .color(selected ? Brand::accent : Brand::textSecondary)
                           .padding(14, 0)
                           .height(30);
    return Button(label, HoverStyle{7, selected}, std::move(select))
        .accessibilityRole(QAccessible::PageTab)
        .accessibilitySelected(selected);
}

} // namespace

View TabView(std::vector<Tab> tabs)
{
    return withState(size_t(0), [tabs = std::move(tabs)](State<size_t> selection) {
        const View buttons = forEach(tabs, [&selection](const Tab& tab, size_t index) {
            return tabButton(tab, index == *selection, [selection, index] { selection.set(index); });
        });
        // A window of tabs starts on them.
        const View bar =
            HStack(4, {buttons}).accessibilityGroup().accessibilityRole(QAccessible::PageTabList).defaultFocus();
        const Tab& tab = tabs.at(*selection);
        const View page = Reader([content = tab.content](const ViewContext&) { return content(); });
        // The page is a form, which screen readers name as the focus enters it; a panel would have them read out
        // every text in it that names no control, each time.
        const View named = VStack(0, {page}).fill().accessibilityGroup(tab.title).accessibilityRole(QAccessible::Form);
        return VStack(0, {bar.padding(10), Divider(Brand::faintLine), named.key(qint64(*selection))});
    });
}

} // namespace halvorin
