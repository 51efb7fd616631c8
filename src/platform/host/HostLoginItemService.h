#pragma once

#include "platform/Files.h"
#include "platform/LoginItemService.h"
#include "platform/Opener.h"
#include "platform/host/Executable.h"

namespace halvorin {

/// An XDG autostart entry. One that the desktop's settings switched off requires approval; one that starts another
/// copy, as after the application was moved, is not ours.
class HostLoginItemService final : public LoginItemService {
public:
    HostLoginItemService(Files& files, Opener& opener, QString autostartFolder, Executable executable);

    Status status() const override;
    std::error_code registerApplication() override;
    std::error_code unregisterApplication() override;
    void openSystemSettings() override;

private:
    QString entryPath() const;

    Files& m_files;
    Opener& m_opener;
    QString m_folder;
    Executable m_executable;
};

} // namespace halvorin
