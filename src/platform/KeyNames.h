#pragma once

#include <QKeyCombination>
#include <QString>

namespace halvorin {

/// How this desktop writes a keyboard shortcut where a window shows it. Qt::CTRL stands for the key that commands use:
/// Command on a Mac, Control elsewhere. Main thread only.
class KeyNames {
public:
    virtual ~KeyNames() = default;

    /// Qt::CTRL | Qt::Key_Comma reads "⌘," on a Mac and "Ctrl+," here.
    virtual QString shortcut(QKeyCombination keys) const = 0;
};

} // namespace halvorin
