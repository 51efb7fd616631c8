/*
 * Joins the snapshots of SystemFile and the application index into one Workspace, and turns
 * differences between snapshots into signals.
 */
#pragma once

#include "platform/Appearance.h"
#include "platform/host/ApplicationIndex.h"
#include "platform/host/SystemFile.h"

namespace halvorin {

/// The user's session as system.json describes it; turns the file's changes into events.
class HostWorkspace final : public Workspace {
public:
    HostWorkspace(const SystemFile& system, const Files& files);

    std::optional<QString> applicationPath(const QString& bundleID) const override;
    std::vector<std::optional<QString>> applicationPaths(const QStringList& bundleIDs) const override;
    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> runningApplication(ProcessID pid) const override;
    bool isScreenLocked() const override;
    MacText osVersion() const override;

    Appearance appearance;

private:
    void announce(const SystemState& before, const SystemState& after);
    void updateAppearance();

    const SystemFile& m_system;
    // Mutable, so that the const path lookups may change it.
    mutable ApplicationIndex m_applications;
    // Declared last and so destroyed first: announce is cut off while the members it uses still
    // exist.
    Subscription m_changes;
};

} // namespace halvorin
