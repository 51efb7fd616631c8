#pragma once

#include "base/PropertyList.h"
#include "platform/Files.h"

namespace halvorin {

/// Nothing when the file cannot be read, is no regular file, is larger than 16 MiB or holds no dictionary.
std::optional<PropertyList> readPropertyList(const Files& files, const QString& path);

/// The bundle's Contents/Info.plist.
QString bundleInfoPath(const QString& bundlePath);
std::optional<PropertyList> readBundleInfo(const Files& files, const QString& bundlePath);

} // namespace halvorin
