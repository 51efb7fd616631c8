/*
 * Checks which app identifiers count as remote control.
 */
#include "readers/RemoteControl.h"

#include "support/Testing.h"

namespace halvorin::testing {

TEST(RemoteControl, KnowsProductsAndMakersByTheStartOfTheIdentifierInAnyCase)
{
    for (const char* id : {"com.apple.ScreenSharing.agent", "com.apple.RemoteDesktopAgent", "com.teamviewer.Helper"})
        EXPECT_TRUE(SystemReaders::isRemoteControlApp(MacText(QString(id)))) << id;
    // The maker's prefix includes its final dot, so the bare name fails, and a prefix found later
    // in a path does not count.
    for (const char* id : {"", "com.teamviewer", "com.apple.screencapture", "/opt/com.teamviewer.host"})
        EXPECT_FALSE(SystemReaders::isRemoteControlApp(MacText(QString(id)))) << id;
}

} // namespace halvorin::testing
