/*
 * Checks how the History tab sets the length of the history, shows the size of its file and erases
 * it. The sizes expected in the tab come from fileSizeText(), which has a test of its own on plain
 * numbers. openWithAnAlert() stores an alert before the tab opens, so that an erase shows in the
 * count to review.
 */
#include "SettingsTest.h"

namespace halvorin::testing {
namespace {

class HistoryTab : public SettingsTest {
protected:
    const QString length = "Keep history for";

    User openWithAnAlert()
    {
        addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), now());
        return open("History");
    }

    static void erase(User& user, const QString& answer)
    {
        user.click("Erase history…");
        EXPECT_TRUE(user.sees("Erase history?"));
        user.click(answer);
    }
};

TEST(FileSizeText, UsesDecimalUnitsAndRoundsIntoTheNext)
{
    // Rounding can carry into the next unit: 999'500 bytes are 999.5 KB, which would round to 1000
    // KB and so read 1 MB. MB keep one decimal, 2.449999 giving 2.4, and GB two, 1.254 giving
    // 1.25.
    const std::pair<qint64, QString> cases[] = {{0, "Zero KB"}, {1, "1 byte"}, {999, "999 bytes"}, {86'016, "86 KB"},
        {999'500, "1 MB"}, {2'449'999, "2.4 MB"}, {999'950'000, "1 GB"}, {1'254'000'000, "1.25 GB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(fileSizeText(bytes), text);
}

TEST_F(HistoryTab, StoresALengthOnlyWhenAnotherIsChosen)
{
    User user = open("History");
    user.click(length);
    user.click("30 days");
    EXPECT_TRUE(mac.defaults.value("historyDays").isUndefined());

    user.click(length);
    user.click("90 days");
    EXPECT_EQ(model().preferences().historyDays(), 90);
    EXPECT_EQ(user.control(length).value, "90 days");

    user.click("General");
    model().preferences().setHistoryDays(14);
    user.click("History");
    // No choice in the list stands for 14 days, so the control is empty, and showing it must not
    // overwrite the stored number.
    EXPECT_EQ(user.control(length).value, "");
    EXPECT_EQ(model().preferences().historyDays(), 14);
}

TEST_F(HistoryTab, ErasesOnlyWhenConfirmedAndShowsTheNewSize)
{
    User user = openWithAnAlert();
    const QString sizeBefore = fileSizeText(model().historyFileSize());
    EXPECT_TRUE(user.sees(sizeBefore));
    user.click("Show in Finder");
    EXPECT_THAT(desktop.opener.revealed, ElementsAre(historyFile));

    erase(user, "Cancel");
    EXPECT_EQ(model().tray().toReview, 1);
    EXPECT_TRUE(user.sees("Erase history"));

    erase(user, "Erase history");
    EXPECT_EQ(model().tray().toReview, 0);
    EXPECT_FALSE(user.sees(sizeBefore));
    EXPECT_TRUE(user.sees(fileSizeText(model().historyFileSize())));

    // The note lives as long as the window: it survives a change of tab, but a new window starts
    // without it.
    user.click("About");
    user.click("History");
    EXPECT_TRUE(user.sees("History erased just now"));
    EXPECT_FALSE(open("History").sees("History erased just now"));
}

TEST_F(HistoryTab, AFailedEraseSaysSoUntilOneWorks)
{
    User user = openWithAnAlert();
    // Makes deleting alerts fail until the trigger is dropped below.
    refuse("DELETE ON alerts");
    erase(user, "Erase history");
    EXPECT_TRUE(user.sees("History could not be erased"));

    execute("DROP TRIGGER refusal");
    erase(user, "Erase history");
    EXPECT_TRUE(user.sees("History erased just now"));
}

} // namespace
} // namespace halvorin::testing
