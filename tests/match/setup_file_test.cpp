#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "match/files/setup_file.h"
#include "setup_test_support.h"

namespace {

std::string value_of(const char* key)
{
    char buffer[256] = "?";
    if (get_setup_key(key, buffer, sizeof buffer) != 0) return "<none>";
    return buffer;
}

class SetupFile : public ::testing::Test {
protected:
    void SetUp() override { clear_setup_keys(); }
    void TearDown() override { clear_setup_keys(); }
};

TEST_F(SetupFile, TableHoldsEveryKeyOnceInFileOrder)
{
    int count = 0, rules = 0;
    for (const SetupKey* row = setup_keys; row->key[0] != '\0'; ++row) {
        ++count;
        rules += row->rules_flag;
        for (const SetupKey* other = setup_keys; other != row; ++other) EXPECT_STRNE(other->key, row->key);
    }
    EXPECT_EQ(count, 43);
    EXPECT_EQ(rules, 21);
    EXPECT_STREQ(setup_keys[0].key, "nick");
    EXPECT_STREQ(setup_keys[22].key, "mod");
    EXPECT_STREQ(setup_keys[42].key, "gravity");
}

struct LineCase {
    const char* line;
    const char* key;
    const char* expected;   // "<none>" when nothing is stored
};

class SetupLine : public SetupFile, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SetupLine, ReadsOneLine)
{
    const std::string path = setup_test_path("line.cfg");
    write_whole_file(path, std::string(GetParam().line) + "\n");
    ASSERT_EQ(load_setup(path.c_str()), 0);
    EXPECT_EQ(value_of(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SetupLine,
    ::testing::Values(LineCase{"width \"1024\"", "width", "1024"},
                      LineCase{"width \"1024\"\r", "width", "1024"},
                      LineCase{"width 1024", "width", "1024"},              // quotes are optional
                      LineCase{"width \"1024", "width", "1024"},            // a missing closing quote
                      LineCase{"width 1024\"", "width", "1024"},            // a missing opening quote
                      LineCase{"  width\t \"\"1024\"\"  \t", "width", "1024"},
                      LineCase{"nick \"two words\"", "nick", "two words"},
                      LineCase{"gravity \"0 0 -9.82\"", "gravity", "0 0 -9.82"},
                      LineCase{"#width \"1024\"", "width", "<none>"},       // a comment
                      LineCase{"width", "width", "<none>"},                // no value
                      LineCase{"width \"\"", "width", "<none>"},
                      LineCase{"Width \"1024\"", "width", "<none>"},        // keys are case-sensitive
                      LineCase{"", "width", "<none>"}));

TEST_F(SetupFile, UnknownKeysAreReportedAndTheRestStillLoads)
{
    const std::string path = setup_test_path("unknown.cfg");
    write_whole_file(path, "bogus \"1\"\nwidth \"800\"\nvolume \"1\"\nvolume \"2\"\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_setup(path.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no such key bogus\n");
    EXPECT_EQ(value_of("width"), "800");
    EXPECT_EQ(value_of("volume"), "2");   // a later line wins
}

TEST_F(SetupFile, HugeValuesAndLinesAreCutNeverOverflow)
{
    const std::string path = setup_test_path("huge.cfg");
    const std::string long_value(5000, '7');
    const std::string long_key(3000, 'k');
    write_whole_file(path, "nick \"" + long_value + "\"\n" + long_key + " \"1\"\nwidth \"99999999999999999999\"\n" +
                               "height \"640\"");   // the last line has no line end
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_setup(path.c_str()), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(value_of("nick"), std::string(127, '7'));
    EXPECT_EQ(err, "no such key " + std::string(255, 'k') + "\n");
    EXPECT_EQ(value_of("width"), "99999999999999999999");
    EXPECT_EQ(value_of("height"), "640");
}

TEST_F(SetupFile, BinaryGarbageDoesNotCrash)
{
    const std::string path = setup_test_path("garbage.cfg");
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    write_whole_file(path, garbage + "\nwidth \"1000\"\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_setup(path.c_str()), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(value_of("width"), "1000");
}

TEST_F(SetupFile, MissingFileReportsAndKeepsValues)
{
    set_setup_key("width", "1280");
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_setup(setup_test_path("absent.cfg").c_str()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unable to open"), std::string::npos);
    EXPECT_EQ(value_of("width"), "1280");
}

TEST_F(SetupFile, SetAndGetKeys)
{
    EXPECT_EQ(set_setup_key("nope", "1"), 1);
    EXPECT_EQ(get_setup_key("width", nullptr, 0), 1);   // empty value
    EXPECT_EQ(set_setup_key("mod", std::string(300, 'm').c_str()), 0);
    EXPECT_EQ(value_of("mod"), std::string(127, 'm'));
    char small[4];
    EXPECT_EQ(get_setup_key("mod", small, sizeof small), 0);
    EXPECT_STREQ(small, "mmm");
}

TEST_F(SetupFile, SaveWritesHeaderAndOnlyRememberedRuleKeys)
{
    set_setup_key("width", "1024");
    set_setup_key("nick", "50% \"odd\"");
    set_setup_key("matchframes", "700");
    const std::string path = setup_test_path("save.cfg");
    ASSERT_EQ(save_setup(path.c_str(), 0), 0);
    EXPECT_EQ(read_whole_file(path),
              "#Automatically generated from Setup. Don't edit\r\nnick \"50% \"odd\"\"\r\nwidth \"1024\"\r\n");
    ASSERT_EQ(save_setup(path.c_str(), 1), 0);
    EXPECT_NE(read_whole_file(path).find("matchframes \"700\"\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SetupFile, SaveThenLoadRoundTrips)
{
    set_setup_key("width", "1024");
    set_setup_key("gravity", "0.00 0.00 -9.82");
    set_setup_key("turnframes", "10,20,30");
    const std::string path = setup_test_path("round.cfg");
    ASSERT_EQ(save_setup(path.c_str(), 1), 0);
    clear_setup_keys();
    ASSERT_EQ(load_setup(path.c_str()), 0);
    EXPECT_EQ(value_of("width"), "1024");
    EXPECT_EQ(value_of("gravity"), "0.00 0.00 -9.82");
    EXPECT_EQ(value_of("turnframes"), "10,20,30");
}

TEST_F(SetupFile, FailedSaveLeavesTheOldFileWhole)
{
    const std::string folder = setup_test_path("no-such-folder");
    const std::string path = folder + "/default.cfg";
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_setup(path.c_str(), 0), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to open"), std::string::npos);

    // A target that cannot be replaced (a folder in its place) keeps what is there and leaves no temp file.
    const std::string blocked = setup_test_path("blocked.cfg");
    std::filesystem::create_directories(blocked + "/inside");
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_setup(blocked.c_str(), 0), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(blocked + ".tmp"));
    std::filesystem::remove_all(blocked);
}

TEST_F(SetupFile, AWriteThatCannotFinishKeepsTheOldFileWhole)
{
    const std::string path = setup_test_path("whole.cfg");
    write_whole_file(path, "width \"800\"\n");
    std::filesystem::create_directories(path + ".tmp");   // the temporary file cannot be made
    set_setup_key("width", "1024");
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_setup(path.c_str(), 0), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_whole_file(path), "width \"800\"\n");
    std::filesystem::remove_all(path + ".tmp");
}

TEST_F(SetupFile, ConfigObjectReadsItsFileAndReleases)
{
    const std::string path = setup_test_path("object.cfg");
    write_whole_file(path, "height \"700\"\n");
    {
        SetupConfig config(path.c_str());
        EXPECT_EQ(setup_config, &config);
        EXPECT_STREQ(config.path, path.c_str());
        EXPECT_EQ(value_of("height"), "700");
        config.release();
        EXPECT_EQ(config.path, nullptr);
        EXPECT_EQ(setup_config, nullptr);
    }
}

}  // namespace
