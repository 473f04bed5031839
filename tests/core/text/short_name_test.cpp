#include <gtest/gtest.h>

#include <string>

#include "core/text/short_name.h"

namespace tarvelle {
namespace {

using Name = ShortName<63>;

// Lengths on both sides of the 15 characters held in place and of the
// 63-character cut: every name reads back as the plain string cut there.
TEST(ShortName, KeepsEveryLengthUpToTheCut)
{
    for (const std::size_t length : {0u, 1u, 14u, 15u, 16u, 40u, 63u, 64u, 200u}) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        Name name;
        ASSERT_TRUE(name.Set(text.c_str())) << length;
        EXPECT_EQ(std::string(name.CStr()), text.substr(0, 63)) << length;
        EXPECT_EQ(name.Empty(), length == 0) << length;
    }
}

TEST(ShortName, ReplacingAndSettingFromItsOwnText)
{
    const std::string longText(50, 'L');
    Name name;
    EXPECT_TRUE(name.Set(longText.c_str()));
    // A long name set from its own bytes, then cut short from its own bytes.
    EXPECT_TRUE(name.Set(name.CStr()));
    EXPECT_EQ(name, longText);
    EXPECT_TRUE(name.Set(name.CStr() + 40));
    EXPECT_EQ(name, std::string(10, 'L'));
    EXPECT_TRUE(name.Set(name.CStr() + 2));
    EXPECT_EQ(name, std::string(8, 'L'));
    EXPECT_TRUE(name.Set(longText.c_str()));
    EXPECT_TRUE(name.Set(nullptr));
    EXPECT_TRUE(name.Empty());
    EXPECT_STREQ(name, "");
}

}  // namespace
}  // namespace tarvelle
