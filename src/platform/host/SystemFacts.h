#pragma once

#include "platform/UsageDates.h"
#include "platform/host/SystemFile.h"

namespace halvorin {

/// The services that are mere questions to system.json.
class SystemFacts final : public ProcessTable, public EventTapList, public CodeSignatures, public UsageDates {
public:
    SystemFacts(const SystemFile& system, const Files& files);

    std::vector<Process> processes() const override { return m_system.state()->processes; }
    QList<MacText> arguments(ProcessID pid) const override;
    std::optional<MacText> executablePath(ProcessID pid) const override;
    /// A number that no process has: the file describes another machine, where our real one may be anybody's.
    ProcessID ownProcessID() const override { return std::numeric_limits<ProcessID>::min(); }
    qint64 ownUserID() const override { return ::getuid(); }

    std::optional<std::vector<Tap>> taps() const override { return m_system.state()->eventTaps; }

    std::optional<Signature> ofFile(const QString& path) const override;
    std::optional<Signature> ofProcess(ProcessID pid) const override;

    std::optional<Date> lastUsed(const QString& applicationPath) const override;

private:
    const SystemFile& m_system;
    const Files& m_files;
};

} // namespace halvorin
