#pragma once

#include "platform/ProcessTable.h"

namespace halvorin {

/// This machine's own processes, from /proc.
class ProcProcessTable final : public ProcessTable {
public:
    std::vector<Process> processes() const override;
    QStringList arguments(ProcessID pid) const override;
    std::optional<QString> executablePath(ProcessID pid) const override;
    ProcessID ownProcessID() const override;
    qint64 ownUserID() const override;
};

} // namespace halvorin
