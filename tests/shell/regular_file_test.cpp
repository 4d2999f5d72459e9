// Outside files are read only when they are regular files: a FIFO without a writer, a device or a folder
// is refused at once with its reason, never read (a read would hold the program or never end).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/base/regular_file.h"
#include "shell/base/replacing_file.h"
#include "temp_folder.h"

namespace {

// One case: make plants the entry in the test's folder and returns the path to open. The name also
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct SpecialFile {
    const char* name;
    std::string (*make)(const TempFolder& folder);  // the path to open
};

class NotARegularFile : public testing::TestWithParam<SpecialFile> {
protected:
    TempFolder folder;
};

TEST_P(NotARegularFile, IsRefusedAtOnceAsNoRegularFile)
{
    const std::string path = GetParam().make(folder);
    // Cleared so that the value checked below comes from this call and not from an earlier
    // failure.
    errno = 0;
    std::FILE* f = open_regular_file(path.c_str());
    EXPECT_EQ(f, nullptr);
    if (f != nullptr) std::fclose(f);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_STREQ(file_failure_text(errno), "not a regular file");
    // Without this second reset, the EINVAL left by the first open would satisfy the check of the
    // descriptor variant.
    errno = 0;
    EXPECT_EQ(open_regular_fd(path.c_str()), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(is_regular_file(path.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotARegularFile,
    testing::Values(SpecialFile{"fifo_without_writer",
                                [](const TempFolder& f) {
                                    // The owner may read the FIFO, so permissions cannot be the
                                    // reason for the refusal. A plain blocking open would wait
                                    // here for a writer and hang the test.
                                    const std::string path = f.path + "/default.cfg";
                                    mkfifo(path.c_str(), 0600);
                                    return path;
                                }},
                    SpecialFile{"link_to_a_fifo",
                                [](const TempFolder& f) {
                                    mkfifo((f.path + "/pipe").c_str(), 0600);
                                    // The target is relative to the link's own folder. The refusal
                                    // must come from what the link leads to, as a link to a
                                    // regular file is accepted further down.
                                    symlink("pipe", (f.path + "/ring.tga").c_str());
                                    return f.path + "/ring.tga";
                                }},
                    SpecialFile{"device", [](const TempFolder&) { return std::string("/dev/zero"); }},
                    SpecialFile{"folder",
                                [](const TempFolder& f) {
                                    mkdir((f.path + "/mod.zkm").c_str(), 0700);
                                    return f.path + "/mod.zkm";
                                }}),
    [](const testing::TestParamInfo<SpecialFile>& info) { return std::string(info.param.name); });

TEST(RegularFile, IsReadThroughALinkAsWell)
{
    TempFolder folder;
    folder.write("a.rpl", "NEWGAME 0\n");
    std::filesystem::create_symlink("a.rpl", folder.path + "/b.rpl");
    for (const char* name : {"/a.rpl", "/b.rpl"}) {
        std::FILE* f = open_regular_file((folder.path + name).c_str());
        ASSERT_NE(f, nullptr) << name;
        // Zeroed, so a failed read compares as an empty string instead of stray bytes.
        char line[32] = {};
        EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
        EXPECT_STREQ(line, "NEWGAME 0\n");
        std::fclose(f);
    }
    // A missing file keeps its own reason, ENOENT, and is not reported as EINVAL like the special
    // files.
    errno = 0;
    EXPECT_EQ(open_regular_file((folder.path + "/missing").c_str()), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
