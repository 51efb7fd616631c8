/*
 * Describes the bundle around the executable. The constructor settles the path and the Info.plist,
 * while resources are read from disk at each call. Without a bundle, every answer is nullopt.
 */
#include "platform/host/HostMainBundle.h"

#include "platform/PropertyListFile.h"
#include "platform/host/HostFiles.h"

namespace halvorin {

namespace {

constexpr qint64 resourceSizeLimit = 16 << 20;

} // namespace

HostMainBundle::HostMainBundle(const MacFolder& folder, const Executable& executable)
    : m_nativePath(executable.bundle())
{
    if (!m_nativePath)
        return;
    m_path = folder.macPath(*m_nativePath).value_or("file://" + *m_nativePath);
    m_info = readBundleInfo(HostFiles::ofThisMachine(), *m_nativePath);
}

std::optional<QString> HostMainBundle::infoText(const QString& key) const
{
    return m_info ? m_info->text(key) : std::nullopt;
}

std::optional<QByteArray> HostMainBundle::resource(const QString& fileName) const
{
    if (!m_nativePath)
        return std::nullopt;
    const auto bytes =
        HostFiles::ofThisMachine().read(*m_nativePath + "/Contents/Resources/" + fileName, resourceSizeLimit);
    return bytes ? std::optional(*bytes) : std::nullopt;
}

} // namespace halvorin
