/*
 * Checks that a name from outside is reduced to a bare file name: separators, colons and control
 * characters go, as do leading dots and trailing dots or spaces. The path builder then joins that
 * name to a folder, and refuses when nothing of the name is left.
 */
#include "shell/base/safe_name.h"

#include <gtest/gtest.h>

struct SafeNameCase {
    const char* input;
    const char* expected;
};

class SafeName : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeName, GivesBareName)
{
    EXPECT_EQ(safe_bare_name(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeName, ::testing::Values(
    SafeNameCase{"classic.zkm", "classic.zkm"},
    SafeNameCase{"../../etc/passwd", "etcpasswd"},
    SafeNameCase{"..", ""},
    SafeNameCase{".hidden", "hidden"},
    SafeNameCase{"a\\b/c", "abc"},
    SafeNameCase{"C:boot.ini", "Cboot.ini"},
    SafeNameCase{"tab\there\nnl", "tabherenl"},
    SafeNameCase{"name. ", "name"},
    SafeNameCase{"", ""}));

TEST(SafePathIn, StaysInsideFolder)
{
    std::string path;
    EXPECT_EQ(safe_path_in("data/mod", "../../x.zkm", path), 0);
    EXPECT_EQ(path, "data/mod/x.zkm");
    // Nothing remains of "/..", so the call fails and also empties the path left by the successful
    // call before.
    EXPECT_EQ(safe_path_in("data/mod", "/..", path), 1);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(safe_path_in("data/mod", nullptr, path), 1);
}

TEST(SafeBareName, CutsToLength)
{
    EXPECT_EQ(safe_bare_name("abcdefgh", 3), "abc");
}
