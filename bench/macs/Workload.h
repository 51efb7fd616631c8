#pragma once

#include "readers/TCCReader.h"
#include "store/AppDatabase.h"
#include "support/TestMac.h"

namespace halvorin::bench {

/// A Mac of a given size, and its history. The same sizes always give the same Mac.
struct Workload {
    int processes = 0;
    int apps = 0;
    int grants = 0;
    int launchItems = 0;
    int days = 0;
    int sessions = 0;
    int alerts = 0;

    /// Writes the apps, the grants, the launch items, two command-line agents and system.json.
    void layOut(testing::TestMac& mac) const;
    /// Adds what happened in the `days` before `now` to a history that already has its baselines.
    void recordHistory(Connection& db, const testing::TestMac& mac, Date now) const;

    /// The first few are AI apps, and one is for remote control.
    testing::TestApp app(int number) const;
    static constexpr int remoteControlApp = 5;
    /// The most used apps, which are running and have half of all sessions.
    static constexpr int favourites = 30;
    TCCGrant grant(int number) const;
};

} // namespace halvorin::bench
