#pragma once

#include "base/PropertyList.h"
#include "platform/MainBundle.h"
#include "platform/host/Executable.h"
#include "platform/host/MacFolder.h"

namespace halvorin {

/// The bundle whose Contents/MacOS holds an executable, inside the Mac folder or outside it. Its Info.plist is read
/// once, so it goes on describing the running program after an update has replaced the bundle.
class HostMainBundle final : public MainBundle {
public:
    HostMainBundle(const MacFolder& folder, const Executable& executable);

    std::optional<QString> path() const override { return m_path; }
    std::optional<QString> infoText(const QString& key) const override;
    std::optional<QByteArray> resource(const QString& fileName) const override;

private:
    std::optional<QString> m_nativePath;
    std::optional<QString> m_path;
    std::optional<PropertyList> m_info;
};

} // namespace halvorin
