#pragma once

#include "base/MacText.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace halvorin {

using ProcessID = qint32;

/// The kernel's list of processes. May be read on any thread.
class ProcessTable {
public:
    struct Process {
        ProcessID pid = 0;
        ProcessID parent = 0;
        /// The kernel's short name.
        MacText name;
        /// The executable; empty when the kernel does not tell.
        MacText path;

        bool operator==(const Process&) const = default;
    };

    virtual ~ProcessTable() = default;

    /// Empty when the table cannot be read.
    virtual std::vector<Process> processes() const = 0;
    /// Starting with the program's own name; empty when they cannot be read.
    virtual QList<MacText> arguments(ProcessID pid) const = 0;
    virtual std::optional<MacText> executablePath(ProcessID pid) const = 0;

    virtual ProcessID ownProcessID() const = 0;
    virtual qint64 ownUserID() const = 0;
};

} // namespace halvorin
