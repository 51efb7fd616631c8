#pragma once

#include "base/MacText.h"

namespace halvorin::SystemReaders {

/// Whether the app is one through which someone else can see and control the Mac.
bool isRemoteControlApp(const MacText& bundleID);

} // namespace halvorin::SystemReaders
