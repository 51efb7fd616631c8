/*
 * Asks the kernel anew on each call and keeps no state, so two calls in a row may disagree about
 * which processes exist.
 */
#pragma once

#include "platform/ProcessTable.h"

namespace halvorin {

/// This machine's own processes, from /proc.
class ProcProcessTable final : public ProcessTable {
public:
    std::vector<Process> processes() const override;
    QList<MacText> arguments(ProcessID pid) const override;
    std::optional<MacText> executablePath(ProcessID pid) const override;
    ProcessID ownProcessID() const override;
    qint64 ownUserID() const override;
};

} // namespace halvorin
