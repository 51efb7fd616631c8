#pragma once

#include "platform/Log.h"
#include "platform/Opener.h"
#include "platform/host/MacFolder.h"

namespace halvorin {

/// Runs the Mac folder's /usr/bin/open when it has one. Otherwise the desktop's `xdg-open` gets the link, or the folder
/// that holds the item.
class HostOpener final : public Opener {
public:
    HostOpener(MacFolder folder, Log& log);

    void open(const QUrl& url) override;
    void reveal(const MacText& path) override;

private:
    std::optional<QString> macTool() const;
    void run(const QString& program, const QStringList& arguments);

    MacFolder m_folder;
    Log& m_log;
};

} // namespace halvorin
