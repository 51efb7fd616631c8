#pragma once

#include "platform/Trash.h"
#include "platform/host/Executable.h"
#include "platform/host/MacFolder.h"

namespace halvorin {

/// ~/.Trash in a Mac folder, the XDG trash otherwise.
class HostTrash final : public Trash {
public:
    HostTrash(MacFolder folder, Executable executable);

    std::error_code moveMainBundle() override;

private:
    std::error_code moveIntoMacFolder(const QString& bundle) const;

    MacFolder m_folder;
    Executable m_executable;
};

} // namespace halvorin
