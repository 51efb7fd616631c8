#pragma once

#include "platform/ChildProcesses.h"
#include "platform/Files.h"

namespace halvorin {

/// Real processes, started from their Mac paths. Each leads a process group that ends with it, and is served by a
/// thread that sleeps until the child writes or ends.
class HostChildProcesses final : public ChildProcesses {
public:
    explicit HostChildProcesses(const Files& files);

    std::unique_ptr<ChildProcess> launch(const QString& path, const QStringList& arguments, Handlers handlers) override;

private:
    const Files& m_files;
};

} // namespace halvorin
