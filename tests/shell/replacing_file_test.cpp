// Files rewritten in one step: whatever is planted at the target or the temporary is never written
// through, a refused or failed rewrite leaves the old file, and no temporary is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "shell/base/replacing_file.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

class ReplacingFileTest : public testing::Test {
protected:
    std::string at(const std::string& name) const { return folder.path + "/" + name; }
    // Looks at the entry itself, not at what a link names. The mask keeps the permission, set-id
    // and sticky bits and drops the file type; a missing entry gives 0.
    mode_t mode_of(const std::string& name) const
    {
        struct stat info = {};
        return lstat(at(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // Every entry of the folder but the ones named: a temporary left behind shows here.
    int entries() const
    {
        int n = 0;
        // The iterator leaves out "." and ".." but counts hidden names, and it does not descend
        // into subfolders.
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path)) ++n;
        return n;
    }
    // Moves the access and modification times into the past. lutimes changes a link's own times;
    // utimes would age the file it names and leave the link looking fresh.
    void age(const std::string& name, int seconds) const
    {
        struct timeval times[2] = {};
        gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        lutimes(at(name).c_str(), times);
    }
    TempFolder folder;
};

TEST_F(ReplacingFileTest, ANewFileGetsItsTextAndModeAndNoTemporaryStays)
{
    // The mask is pinned so the result does not depend on the caller's environment: 0640 without
    // the bits of 022 is still 0640, while a mask of 077 could cut it to 0600.
    const mode_t mask = umask(022);
    ASSERT_EQ(write_file_atomic(at("a.cfg").c_str(), "new text\n", 0640), 0);
    umask(mask);
    EXPECT_EQ(folder.read("a.cfg"), "new text\n");
    EXPECT_EQ(mode_of("a.cfg"), 0640u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(ReplacingFileTest, ARewrittenFileKeepsItsNarrowerPermissions)
{
    folder.write("a.cfg", "old");
    chmod(at("a.cfg").c_str(), 0600);
    // 0644 is asked for, but the file already there has 0600, and the existing mode must win.
    // Otherwise a rewrite would open a private file to other users.
    ASSERT_EQ(write_file_atomic(at("a.cfg").c_str(), "new", 0644), 0);
    EXPECT_EQ(folder.read("a.cfg"), "new");
    EXPECT_EQ(mode_of("a.cfg"), 0600u);
}

TEST_F(ReplacingFileTest, ALinkAtTheTargetIsReplacedNeverWrittenThrough)
{
    folder.write("victim", "precious");
    fs::create_symlink("victim", at("replay.rpl"));
    // Without kUserFile the link itself gives way to a new regular file, and the file it named is
    // left alone.
    ASSERT_EQ(write_file_atomic(at("replay.rpl").c_str(), "frames"), 0);
    EXPECT_FALSE(fs::is_symlink(at("replay.rpl")));
    EXPECT_EQ(folder.read("replay.rpl"), "frames");
    EXPECT_EQ(folder.read("victim"), "precious");
}

TEST_F(ReplacingFileTest, TheUsersLinkStaysALinkAndTheFileItNamesIsRewritten)
{
    fs::create_directory(at("dotfiles"));
    folder.write("dotfiles/zk.cfg", "old");
    fs::create_symlink("dotfiles/zk.cfg", at("default.cfg"));
    // With kUserFile the link is followed first, so the new text goes to dotfiles/zk.cfg and the
    // link survives. This is the opposite of the default shown in the test before.
    ASSERT_EQ(write_file_atomic(at("default.cfg").c_str(), "new", 0644, kUserFile), 0);
    EXPECT_TRUE(fs::is_symlink(at("default.cfg")));
    EXPECT_EQ(folder.read("dotfiles/zk.cfg"), "new");
}

struct RefusedTarget {
    const char* name;
    int error;
    void (*make)(const std::string& path);
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the fixture.
class RefusedUserFile : public ReplacingFileTest, public testing::WithParamInterface<RefusedTarget> {};

// A file its user made read-only, a FIFO, a folder, a link to nothing: refused, and nothing changes.
TEST_P(RefusedUserFile, IsRefusedWithItsReasonAndLeftAsItWas)
{
    GetParam().make(at("default.cfg"));
    // symlink_status does not follow links, so a dangling link counts as a link here, and its
    // replacement by a regular file would show.
    const auto before = fs::symlink_status(at("default.cfg")).type();
    const int before_entries = entries();
    errno = 0;
    EXPECT_EQ(write_file_atomic(at("default.cfg").c_str(), "new", 0644, kUserFile), 1);
    EXPECT_EQ(errno, GetParam().error);
    EXPECT_EQ(fs::symlink_status(at("default.cfg")).type(), before);
    EXPECT_EQ(entries(), before_entries) << "no temporary is left";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedUserFile,
    testing::Values(RefusedTarget{"read_only", EACCES,
                                  [](const std::string& path) {
                                      std::FILE* f = std::fopen(path.c_str(), "w");
                                      std::fclose(f);
                                      // Renaming over a file needs write permission on the folder,
                                      // not on the file, so a replacing write has to check for
                                      // read-only itself to give EACCES.
                                      chmod(path.c_str(), 0444);
                                  }},
                    RefusedTarget{"fifo", EINVAL, [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
                    RefusedTarget{"folder", EINVAL, [](const std::string& path) { mkdir(path.c_str(), 0700); }},
                    RefusedTarget{"dangling_link", ENOENT,
                                  [](const std::string& path) { symlink("nowhere", path.c_str()); }}),
    [](const testing::TestParamInfo<RefusedTarget>& info) { return std::string(info.param.name); });

// Two old entries with a six-character suffix must go, one of them a link. Fresh1 has the right
// form but is new, and toolong7 is old but has eight characters, so each of these fails one
// condition and stays.
TEST_F(ReplacingFileTest, StaleTemporariesAreRemovedAndTheFilesTheirLinksNameKept)
{
    folder.write("victim", "precious");
    folder.write("a.cfg.Ab3dE9", "left by a killed run");
    fs::create_symlink("victim", at("a.cfg.zZ0yY1"));
    folder.write("a.cfg.Fresh1", "a rewrite under way");
    folder.write("a.cfg.toolong7", "no temporary of ours: the suffix is too long");
    age("a.cfg.Ab3dE9", 7200);
    age("a.cfg.zZ0yY1", 7200);
    age("a.cfg.toolong7", 7200);
    ASSERT_EQ(write_file_atomic(at("a.cfg").c_str(), "new"), 0);
    // The status is taken from the entry itself, so the check does not depend on where a link
    // leads.
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("a.cfg.Ab3dE9"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("a.cfg.zZ0yY1"))));
    EXPECT_TRUE(fs::exists(at("a.cfg.Fresh1")));
    EXPECT_TRUE(fs::exists(at("a.cfg.toolong7")));
    EXPECT_EQ(folder.read("victim"), "precious");
}

TEST_F(ReplacingFileTest, AnAbandonedRewriteLeavesTheOldFileAndNoTemporary)
{
    folder.write("a.cfg", "old");
    ReplacingFile file;
    ASSERT_EQ(replacing_file_open(file, at("a.cfg").c_str(), 0644), 0);
    std::fputs("half written", file.file);
    // The old file and the temporary stand side by side; the text written so far is not in the
    // target.
    EXPECT_EQ(entries(), 2);
    replacing_file_abandon(file);
    EXPECT_EQ(folder.read("a.cfg"), "old");
    EXPECT_EQ(entries(), 1);
}

TEST_F(ReplacingFileTest, AFixedTemporaryNameNeverFollowsWhatWasPlantedThere)
{
    folder.write("victim", "precious");
    fs::create_symlink("victim", at("update.zip.tmp"));
    // The planted link is removed and a new file made under the same name, so the text below
    // cannot reach the victim.
    std::FILE* f = create_exclusive(at("update.zip.tmp").c_str(), 0600);
    ASSERT_NE(f, nullptr);
    std::fputs("download", f);
    // The stream must be closed before the file is read back, since the text may still be in its
    // buffer.
    ASSERT_EQ(close_synced(f), 0);
    EXPECT_FALSE(fs::is_symlink(at("update.zip.tmp")));
    EXPECT_EQ(folder.read("update.zip.tmp"), "download");
    EXPECT_EQ(folder.read("victim"), "precious");
    // No bit for group or others may be set, whatever the umask was.
    EXPECT_EQ(mode_of("update.zip.tmp") & 0077, 0u);
}

}  // namespace
