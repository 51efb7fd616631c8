#pragma once

#include <QString>

namespace halvorin::SystemReaders {

/// Whether the app is one through which someone else can see and control the Mac.
bool isRemoteControlApp(const QString& bundleID);

} // namespace halvorin::SystemReaders
