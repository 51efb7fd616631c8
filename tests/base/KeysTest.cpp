/*
 * Checks that joinedKey writes each part as its length, a colon and its text, so that different
 * lists of parts cannot share a key.
 */
#include "base/Keys.h"

#include "support/Testing.h"

namespace halvorin::testing {

TEST(Keys, EachPartFollowsItsLengthInDigits)
{
    const QString twelve(12, 'x');
    const QString thousand(1000, 'y');
    // In "3:a:10:" the 3 takes "a:1" whole, colon included, and "0:" is the empty part.
    const std::pair<QString, QString> cases[] = {
        {joinedKey({}), ""},
        {joinedKey({u""}), "0:"},
        {joinedKey({u"a:1", u""}), "3:a:10:"},
        {joinedKey({twelve, u"b"}), "12:" + twelve + "1:b"},
        {joinedKey({thousand}), "1000:" + thousand},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(key, expected) << expected.left(8);
}

} // namespace halvorin::testing
