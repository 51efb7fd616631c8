#pragma once

#include "engine/Engine.h"
#include "engine/Notifier.h"
#include "support/LogTool.h"
#include "support/PrivacyDatabases.h"
#include "support/Testing.h"

namespace halvorin::testing {

/// The whole engine on a Mac folder with empty privacy databases, no event taps and a `log` tool. It is Monday
/// 2 March 2026, 09:00.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();

    /// Starts a run, and waits until its sensor stream runs. A run that is still going is killed first.
    void start();
    /// Ends the run as a kill would.
    void kill();
    /// Lets the engine run for this long.
    void pass(Seconds span) { mac.time.advance(span); }
    /// Lets this long pass at the cost of its last minute, in which every poll but the app scan runs.
    void skip(Seconds span);
    Date now() const { return mac.time.now(); }

    /// Control Center announces that exactly these are active, and the engine hears it.
    void announce(const std::vector<Attribution>& active);
    void waitForStreams(size_t count);
    /// Exactly these apps tap the keyboard.
    void listen(const std::vector<TestApp>& apps);

    /// While it is full, every write to the history fails.
    void setDiskFull(bool isFull);
    /// Makes every insert into one table fail, as if that table were damaged.
    void setTableBroken(const std::string& table, bool isBroken);
    /// How many rows of the history were inserted, updated or deleted so far.
    qint64 rowsWritten() const;

    /// The oldest first.
    std::vector<AlertRecord> alerts() const;
    std::vector<MacText> alertKeys() const { return pluck(alerts(), &AlertRecord::dedupeKey); }
    /// The title, the body and the detail of each alert.
    QStringList alertTexts() const;
    std::vector<QString> events(const QString& appKey) const;
    std::vector<SensorSession> sessions() const;
    QSet<QString> coveredToday() const;
    std::vector<QString> postedIdentifiers() const;

    const TestApp notes{"com.acme.notes", "Notes"};
    const TestApp terminal{"com.acme.terminal", "Terminal"};
    const TestApp pilot{"ai.acme.pilot", "Pilot"};

    TestMac mac;
    PrivacyDatabases privacy{mac};
    LogTool logTool{mac};
    AppDatabase history{AppDatabase::openWriter(mac.files)};
    Preferences preferences{mac.defaults};
    Notifier notifier{mac.notifications};
    /// Knows the app Pilot and the agents "Quill" and "Anvil".
    AICatalog catalog;
    int changes = 0;
    std::optional<Engine> engine;

private:
    Connection& m_writer = *history.write([](Connection& db) { return &db; });
};

} // namespace halvorin::testing
