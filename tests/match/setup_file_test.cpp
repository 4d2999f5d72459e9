/*
 * Checks how the settings file is parsed into the global key table and written back. Most tests
 * write a small file, load it and look the keys up through value_of, or set keys, save and compare
 * the bytes. The later tests are about the file itself: a save has to leave the old contents whole
 * when it fails, keep links as links, and refuse to replace settings that an earlier load found
 * but could not read. That hold lasts from one load to the next, so the order of load and save
 * calls matters in those tests.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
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
    // The key table is global, so it is emptied on both sides of a test to keep values from
    // reaching the next one.
    void SetUp() override { clear_setup_keys(); }
    void TearDown() override { clear_setup_keys(); }
};

TEST_F(SetupFile, TableHoldsEveryKeyOnceInFileOrder)
{
    int count = 0, rules = 0;
    // A row with an empty key ends the table. The inner loop compares each row with those before
    // it, which covers every pair once.
    for (const SetupKey* row = setup_keys; row->key[0] != '\0'; ++row) {
        ++count;
        rules += row->rules_flag;
        for (const SetupKey* other = setup_keys; other != row; ++other) EXPECT_STRNE(other->key, row->key);
    }
    EXPECT_EQ(count, 43);
    EXPECT_EQ(rules, 21);
    EXPECT_STREQ(setup_keys[0].key, "nick");
    // The positions are pinned because a save writes keys in table order, so moving a row changes
    // the file.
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
    // The line end is added here, so a row with \r at its end stands for a line from a file with
    // CRLF line ends.
    write_whole_file(path, std::string(GetParam().line) + "\n");
    ASSERT_EQ(load_setup(path.c_str()), 0);
    EXPECT_EQ(value_of(GetParam().key), GetParam().expected);
}

// Blanks and quotes around a value are stripped even when doubled or unpaired, while blanks inside
// it stay. An empty pair of quotes counts as no value at all.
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
    // The output is compared whole, so the lines with known keys must load without a message.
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
    // 127 of the 5000 characters are kept.
    EXPECT_EQ(value_of("nick"), std::string(127, '7'));
    // The reported key is cut to 255 characters. As this is the entire output, the rest of the
    // long line was not taken for further lines.
    EXPECT_EQ(err, "no such key " + std::string(255, 'k') + "\n");
    // Twenty digits do not fit a 64-bit integer; they survive because values are kept as text.
    EXPECT_EQ(value_of("width"), "99999999999999999999");
    EXPECT_EQ(value_of("height"), "640");
}

TEST_F(SetupFile, BinaryGarbageDoesNotCrash)
{
    const std::string path = setup_test_path("garbage.cfg");
    std::string garbage;
    // 131 is odd, so each run of 256 steps passes through every byte value once, zero bytes,
    // quotes and line ends included. The sequence starts 7, 138, 13.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    // The newline after the garbage puts width at the start of a line of its own.
    write_whole_file(path, garbage + "\nwidth \"1000\"\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_setup(path.c_str()), 0);
    // What was reported does not matter here, but the capture has to be ended before another one
    // can start.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(value_of("width"), "1000");
}

TEST_F(SetupFile, MissingFileReportsAndKeepsValues)
{
    set_setup_key("width", "1280");
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_setup(setup_test_path("absent.cfg").c_str()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unable to open"), std::string::npos);
    // A load that fails to open its file must not empty the table first.
    EXPECT_EQ(value_of("width"), "1280");
}

TEST_F(SetupFile, SetAndGetKeys)
{
    EXPECT_EQ(set_setup_key("nope", "1"), 1);
    // A null buffer of size 0 goes with the empty value here, and the result is the same 1 as for
    // an unknown key.
    EXPECT_EQ(get_setup_key("width", nullptr, 0), 1);   // empty value
    EXPECT_EQ(set_setup_key("mod", std::string(300, 'm').c_str()), 0);
    EXPECT_EQ(value_of("mod"), std::string(127, 'm'));
    char small[4];
    // A buffer that is too small still gives 0: three characters and the terminator fit into the
    // four bytes.
    EXPECT_EQ(get_setup_key("mod", small, sizeof small), 0);
    EXPECT_STREQ(small, "mmm");
}

TEST_F(SetupFile, SaveWritesHeaderAndOnlyRememberedRuleKeys)
{
    set_setup_key("width", "1024");
    // The percent sign and the inner quotes must reach the file as they are, neither expanded nor
    // escaped.
    set_setup_key("nick", "50% \"odd\"");
    set_setup_key("matchframes", "700");
    const std::string path = setup_test_path("save.cfg");
    ASSERT_EQ(save_setup(path.c_str(), 0), 0);
    // nick comes before width although it was set later, because the table decides the order. Keys
    // without a value are left out, and so is matchframes, a rule key, while the second argument
    // is 0.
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
    // Emptied so that the values checked below can come only from the file.
    clear_setup_keys();
    ASSERT_EQ(load_setup(path.c_str()), 0);
    EXPECT_EQ(value_of("width"), "1024");
    EXPECT_EQ(value_of("gravity"), "0.00 0.00 -9.82");
    EXPECT_EQ(value_of("turnframes"), "10,20,30");
}

TEST_F(SetupFile, FailedSaveLeavesTheOldFileWhole)
{
    // The folder does not exist, so there is no place to put the new file.
    const std::string folder = setup_test_path("no-such-folder");
    const std::string path = folder + "/default.cfg";
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_setup(path.c_str(), 0), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to open"), std::string::npos);

    // A target that cannot be replaced (a folder in its place) keeps what is there and leaves no temp file.
    const std::string blocked = setup_test_path("blocked.cfg");
    // A file cannot be renamed over a folder, so the save gets as far as replacing its target and
    // fails there. The entry inside shows afterwards that the folder was left alone.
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
    // A name so long that no temporary file fits beside it: the write cannot start, the file stays.
    const std::string path = setup_test_path((std::string(250, 'w') + ".cfg").c_str());
    // At 254 characters the name still fits the usual limit of 255, so this file can be made, but
    // any suffix for a temporary goes past the limit.
    write_whole_file(path, "width \"800\"\n");
    set_setup_key("width", "1024");
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_setup(path.c_str(), 0), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("File name too long"), std::string::npos);
    EXPECT_EQ(read_whole_file(path), "width \"800\"\n");
    std::filesystem::remove(path);
}

// Settings that are there but cannot be read are never overwritten at exit, and a settings file the user
// linked or made read-only is never silently replaced by a plain file.
struct KeptSettingsCase {
    const char* name;
    void (*make)(const std::string& path);   // puts the unreadable or special file in place
    bool read_fails;                         // the start says it cannot read the settings
    const char* said;                        // what a save says
};

void make_folder(const std::string& path) { std::filesystem::create_directories(path + "/inside"); }
void make_fifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }
// The link names itself, so following it never ends at a file and opening it fails.
void make_loop(const std::string& path) { std::filesystem::create_symlink(std::filesystem::path(path).filename(), path); }
// The settings can be read but not written, so the load succeeds and only the save is refused,
// unlike the other kinds.
void make_read_only(const std::string& path)
{
    write_whole_file(path, "width \"800\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

class KeptSettings : public SetupFile, public ::testing::WithParamInterface<KeptSettingsCase> {};

TEST_P(KeptSettings, AreNotOverwrittenAtExit)
{
    const KeptSettingsCase& c = GetParam();
    const std::string path = setup_test_path(c.name);
    // Removes what an interrupted run may have left, since making a FIFO or a link fails when the
    // name is taken.
    std::filesystem::remove_all(path);
    c.make(path);
    // symlink_status looks at the link itself. Following the looping link would give an error
    // instead of a type.
    const auto before = std::filesystem::symlink_status(path).type();
    testing::internal::CaptureStderr();
    // A FIFO without a writer would hold a plain read here forever.
    EXPECT_EQ(load_setup(path.c_str()), c.read_fails ? 1 : 0);
    const std::string read_said = testing::internal::GetCapturedStderr();
    if (c.read_fails) {
        EXPECT_NE(read_said.find("it will not be overwritten at exit"), std::string::npos) << read_said;
    }
    // The table now differs from what is on disk, so a save that went ahead would have something
    // new to write.
    set_setup_key("width", "1024");
    testing::internal::CaptureStderr();
    // For the unreadable kinds this depends on the failed load above, which is what puts the hold
    // on the path.
    EXPECT_EQ(save_setup(path.c_str(), 0), 1);
    const std::string save_said = testing::internal::GetCapturedStderr();
    EXPECT_NE(save_said.find(c.said), std::string::npos) << save_said;
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << "the same kind of file stays in place";
    // Gives the owner full rights back before the removal. Links are skipped because permissions
    // follows them, which fails on the loop.
    if (!std::filesystem::is_symlink(path))
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(path);
}

// The first three are stopped by the hold from the failed load, the last one by the file's own
// permissions.
INSTANTIATE_TEST_SUITE_P(
    Files, KeptSettings,
    ::testing::Values(KeptSettingsCase{"folder.cfg", make_folder, true, "could not be read at start"},
                      KeptSettingsCase{"fifo.cfg", make_fifo, true, "could not be read at start"},
                      KeptSettingsCase{"loop.cfg", make_loop, true, "could not be read at start"},
                      KeptSettingsCase{"read_only.cfg", make_read_only, false, "Permission denied"}),
    [](const ::testing::TestParamInfo<KeptSettingsCase>& info) {
        // gtest allows only letters, digits and underscores in these names, so "folder.cfg"
        // becomes "folder".
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

TEST_F(SetupFile, ALinkedSettingsFileStaysALinkAndItsFileIsRewritten)
{
    const std::string folder = setup_test_path("linked");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/dotfiles");
    write_whole_file(folder + "/dotfiles/zk.cfg", "width \"800\"\n");
    // The target is relative and counts from the link's own folder, not from the working
    // directory, so the save has to resolve it from there.
    std::filesystem::create_symlink("dotfiles/zk.cfg", folder + "/default.cfg");
    ASSERT_EQ(load_setup((folder + "/default.cfg").c_str()), 0);
    set_setup_key("width", "1024");
    ASSERT_EQ(save_setup((folder + "/default.cfg").c_str(), 0), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/default.cfg"));
    EXPECT_EQ(read_whole_file(folder + "/dotfiles/zk.cfg"),
              "#Automatically generated from Setup. Don't edit\r\nwidth \"1024\"\r\n");
    // The temporary would appear beside the real file, so that folder is the one counted: zk.cfg
    // must be its only entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder + "/dotfiles"), {}), 1) << "no temporary left";
    std::filesystem::remove_all(folder);
}

TEST_F(SetupFile, AMissingFileIsWrittenAtExitAndAFileReadLaterCountsAgain)
{
    const std::string path = setup_test_path("fresh.cfg");
    std::filesystem::remove_all(path);
    testing::internal::CaptureStderr();
    // Returns 1 just as an unreadable file does, but puts no hold on the path: the save below must
    // create the file.
    EXPECT_EQ(load_setup(path.c_str()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unable to open"), std::string::npos);
    set_setup_key("width", "1024");
    EXPECT_EQ(save_setup(path.c_str(), 0), 0) << "a file that was not there is made";
    // Once a file of that name was unreadable, a later successful read lifts the hold.
    std::filesystem::remove(path);
    // A folder under the same name makes the next load fail as unreadable, which starts the hold.
    make_folder(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_setup(path.c_str()), 1);
    testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(path);
    write_whole_file(path, "width \"640\"\n");
    // The successful load is what lifts the hold; without it the save below would be refused.
    EXPECT_EQ(load_setup(path.c_str()), 0);
    EXPECT_EQ(save_setup(path.c_str(), 0), 0);
    std::filesystem::remove(path);
}

// Temporaries are exclusive: a link planted at any name a temporary could take is never followed, and an
// old temporary that a killed run left is cleaned up by the next save.
TEST_F(SetupFile, TemporariesAreNeverFollowedAndStaleOnesAreCleaned)
{
    const std::string folder = setup_test_path("temporaries");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/default.cfg";
    write_whole_file(folder + "/victim", "keep me");
    // Three names a temporary might take: a fixed suffix, the unfilled pattern and one filled-in
    // form. Writing through any of these links would change victim.
    for (const char* name : {"default.cfg.tmp", "default.cfg.XXXXXX", "default.cfg.AAAAAA"})
        std::filesystem::create_symlink("victim", folder + "/" + name);
    write_whole_file(folder + "/default.cfg.Zz09Aa", "left by a killed run");
    // One million seconds after the start of 1970, for both access and modification time, so the
    // file looks long abandoned.
    struct timespec old_times[2] = {{1000000, 0}, {1000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/default.cfg.Zz09Aa").c_str(), old_times, 0), 0);
    // Has the same kind of name but was modified just now. Only its age sets it apart from the
    // stale one, so the cleanup has to go by time.
    write_whole_file(folder + "/default.cfg.Yy09Bb", "a save under way right now");
    set_setup_key("width", "1024");
    ASSERT_EQ(save_setup(path.c_str(), 0), 0);
    EXPECT_EQ(read_whole_file(folder + "/victim"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(folder + "/default.cfg.Zz09Aa")) << "the stale temporary is removed";
    EXPECT_TRUE(std::filesystem::exists(folder + "/default.cfg.Yy09Bb")) << "a fresh one may still be in use";
    EXPECT_NE(read_whole_file(path).find("width \"1024\""), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(SetupFile, ConfigObjectReadsItsFileAndReleases)
{
    const std::string path = setup_test_path("object.cfg");
    write_whole_file(path, "height \"700\"\n");
    {
        // Building the object is enough to load the file and to set the global setup_config
        // pointer to it.
        SetupConfig config(path.c_str());
        EXPECT_EQ(setup_config, &config);
        EXPECT_STREQ(config.path, path.c_str());
        EXPECT_EQ(value_of("height"), "700");
        // Called while the object is still in scope, so its destructor later runs on an object
        // that has already been released.
        config.release();
        EXPECT_EQ(config.path, nullptr);
        EXPECT_EQ(setup_config, nullptr);
    }
}

}  // namespace
