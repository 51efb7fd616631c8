/*
 * Checks how `Preferences` reads and writes settings through `HostUserDefaults`, on a `TestMac`
 * with its own files and log. One test reads JSON put on disk, one sets a switch and reads it back
 * through a second store, and one makes the save fail.
 */
#include "store/Preferences.h"

#include "support/TestMac.h"
#include "support/Testing.h"

#include <QJsonDocument>

namespace halvorin::testing {

namespace {
constexpr auto settingsFile = "/Users/me/Library/Preferences/app.halvorin.Halvorin.json";
}

TEST(Preferences, AValueOfAnotherKindOrADamagedFileReadsAsTheDefault)
{
    // A number of days must be whole: 90.0 gives 90, but 7.5 falls back to 30. For the switch 0
    // and 1 count as false and true, while 2 falls back to true. In the cut-off row even the
    // intact 7 is lost, because the document does not parse.
    const std::tuple<QByteArray, qint64, bool> cases[] = {
        {R"({"historyDays": 7, "reportNotification": false})", 7, false},
        {R"({"historyDays": 90.0, "reportNotification": 0})", 90, false},
        {R"({"historyDays": 0, "reportNotification": 1})", 0, true},
        {R"({"historyDays": "7", "reportNotification": "false"})", 30, true},
        {R"({"historyDays": 7.5, "reportNotification": 2})", 30, true},
        {R"({"historyDays": true, "reportNotification": null})", 30, true},
        {R"({"historyDays": 7, "reportNot)", 30, true},
        {"[7]", 30, true},
    };
    TestMac mac;
    for (const auto& [json, days, notification] : cases) {
        mac.write(settingsFile, json);
        HostUserDefaults defaults(mac.files, mac.log, mac.folder.preferencesFolder());
        EXPECT_EQ(Preferences(defaults).historyDays(), days) << json.constData();
        EXPECT_EQ(Preferences(defaults).reportNotification(), notification) << json.constData();
    }
}

TEST(Preferences, ASwitchChangesOnlyItsTypeAndLastsUntilAllAreRemoved)
{
    TestMac mac;
    Preferences(mac.defaults).setAlertEnabled(false, AlertType::remote);
    EXPECT_EQ(QJsonDocument::fromJson(mac.bytes(settingsFile)).object(), (QJsonObject{{"alert.remote", false}}));

    // A second store over the same files has to get the switch from disk, as a new launch would.
    HostUserDefaults nextRun(mac.files, mac.log, mac.folder.preferencesFolder());
    for (const AlertType type : allCases<AlertType>)
        EXPECT_EQ(Preferences(nextRun).alertEnabled(type), type != AlertType::remote);

    nextRun.removeAll();
    EXPECT_TRUE(Preferences(nextRun).alertEnabled(AlertType::remote));
    EXPECT_FALSE(mac.files.exists(MacText(QString(settingsFile))));
}

TEST(Preferences, ASettingThatCannotBeSavedIsLoggedAndHoldsForTheRun)
{
    TestMac mac;
    // A plain file at this path keeps the `Preferences` folder below it from being made.
    mac.write("/Users/me/Library", "a file where the folder should be");
    Preferences preferences(mac.defaults);
    preferences.setHistoryDays(7);
    EXPECT_EQ(preferences.historyDays(), 7);
    EXPECT_THAT(mac.log.lines(), ElementsAre("Saving the settings failed: File exists"));
}

} // namespace halvorin::testing
