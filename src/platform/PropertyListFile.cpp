/*
 * Reads property lists through `Files`, with a limit on their size. `readBundleInfo` combines the
 * other two functions, so a bundle's list is found and read under the same rules.
 */
#include "platform/PropertyListFile.h"

namespace halvorin {

std::optional<PropertyList> readPropertyList(const Files& files, const QString& path)
{
    constexpr qint64 sizeLimit = 16 << 20;
    const auto bytes = files.read(path, sizeLimit);
    return bytes ? PropertyList::parse(*bytes) : std::nullopt;
}

QString bundleInfoPath(const QString& bundlePath)
{
    return bundlePath + "/Contents/Info.plist";
}

std::optional<PropertyList> readBundleInfo(const Files& files, const QString& bundlePath)
{
    return readPropertyList(files, bundleInfoPath(bundlePath));
}

} // namespace halvorin
