/*
 * Checks that a shortcut's name puts the modifiers first and joins them with plus signs, so Ctrl,
 * Shift and F give "Ctrl+Shift+F".
 */
#include "platform/host/HostKeyNames.h"

#include "support/Testing.h"

namespace halvorin::testing {

TEST(HostKeyNames, WriteEveryModifierBeforeTheKey)
{
    const std::pair<QKeyCombination, QString> cases[] = {
        {Qt::CTRL | Qt::Key_Comma, "Ctrl+,"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_F, "Ctrl+Shift+F"},
        {Qt::ALT | Qt::Key_Return, "Alt+Return"},
    };
    for (const auto& [keys, name] : cases)
        EXPECT_EQ(HostKeyNames().shortcut(keys), name);
}

} // namespace halvorin::testing
