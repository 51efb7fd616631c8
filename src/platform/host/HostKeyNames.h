#pragma once

#include "platform/KeyNames.h"

namespace halvorin {

/// Shortcuts as this desktop's own menus write them, modifiers and all: "Ctrl+Shift+F".
class HostKeyNames final : public KeyNames {
public:
    QString shortcut(QKeyCombination keys) const override;
};

} // namespace halvorin
