/*
 * Recognises remote-control apps by comparing the start of their bundle identifier with a fixed
 * table of prefixes.
 */
#include "readers/RemoteControl.h"

#include <algorithm>

namespace halvorin::SystemReaders {

namespace {

// In lower case. One that ends in a dot covers everything from its maker.
constexpr QStringView remoteControlPrefixes[] = {
    u"com.apple.screensharing",
    u"com.apple.remotedesktop",
    u"com.teamviewer.",
    u"com.philandro.anydesk",
    u"com.logmein.",
    u"com.splashtop.",
    u"com.realvnc.",
    u"com.rustdesk.",
    u"com.carriez.rustdesk",
    u"com.connectwise.",
    u"com.screenconnect.",
    u"com.google.chromeremotedesktop",
    u"com.bomgar.",
    u"com.beyondtrust.",
    u"com.getscreen.",
    u"com.parsec.",
    u"tv.parsec.",
    u"com.nomachine.",
    u"com.zoho.assist",
};

} // namespace

bool isRemoteControlApp(const MacText& bundleID)
{
    // The comparison is case-sensitive, so the identifier is brought into the lower case of the
    // table, and a table entry with a capital letter would never match. Entries without a final
    // dot cover longer identifiers too: "com.apple.screensharing" also matches
    // "com.apple.screensharing.agent".
    const QString lower = bundleID.forPlatform().toLower();
    return std::ranges::any_of(remoteControlPrefixes, [&](QStringView prefix) { return lower.startsWith(prefix); });
}

} // namespace halvorin::SystemReaders
