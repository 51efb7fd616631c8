/*
 * Checks that stored text becomes an enum case only when it matches exactly, and which settings
 * pane a privacy service opens.
 */
#include "store/Enumerations.h"

#include "support/Testing.h"

namespace halvorin::testing {

TEST(Enumerations, OnlyTheExactRawValueNamesACase)
{
    EXPECT_EQ(fromRawValue<AlertType>("permission"), AlertType::permission);
    for (const char* text : {"Permission", " permission", "permission ", "perm", ""})
        EXPECT_EQ(fromRawValue<AlertType>(text), std::nullopt) << text;
    // The case is called new_ because new is a C++ keyword, but the stored text has no underscore.
    EXPECT_EQ(fromRawValue<AlertState>("new"), AlertState::new_);
    EXPECT_EQ(fromRawValue<AlertState>("open"), std::nullopt);
    EXPECT_EQ(fromRawValue<Sensor>("cam"), std::nullopt);
    EXPECT_EQ(fromRawValue<TCCService>("kTCCServicePostEvent"), TCCService::postEvent);
    EXPECT_EQ(fromRawValue<TCCService>("kTCCServiceAddressBook"), std::nullopt);
}

TEST(Enumerations, SyntheticEventsShareTheAccessibilityPane)
{
    const QString prefix = "x-apple.systempreferences:com.apple.preference.security?";
    EXPECT_EQ(settingsURL(TCCService::camera), prefix + "Privacy_Camera");
    // Here the pane's name does not follow from the service's, so it cannot be derived from the
    // raw value.
    EXPECT_EQ(settingsURL(TCCService::postEvent), prefix + "Privacy_Accessibility");
    EXPECT_EQ(settingsURL(TCCService::postEvent), settingsURL(TCCService::accessibility));
}

} // namespace halvorin::testing
