/*
 * Runs the file, folder and desktop helpers on real files in temporary folders. InFolder makes
 * relative names such as replay/ and data/mod/ resolve inside such a folder while it is in scope.
 * The working directory, program_folder, the options and shell_open_launcher belong to the whole
 * process, so a test that changes them puts them back for those that follow. Launches are mostly
 * recorded through a replacement launcher; one test starts a real program to check how arguments
 * are passed.
 */
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "in_folder.h"
#include "shell/base/file_association.h"
#include "shell/base/file_lists.h"
#include "shell/base/program_folder.h"
#include "shell/base/program_options.h"
#include "shell/platform/shell_open.h"
#include "shell/platform/video_requests.h"
#include "temp_folder.h"

namespace {

// A missing path gives false, and a link to a folder counts as a folder because stat follows
// links.
bool is_folder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(FileList, KeepsNamesContainingPartSorted)
{
    TempFolder t;
    // The part may stand anywhere in the name, so c.rpl.bak and x_rpl_notes.txt count and
    // notes.txt does not. With the 62-character name that makes five.
    for (const char* name : {"b.rpl", "a.rpl", "notes.txt", "c.rpl.bak", "x_rpl_notes.txt"}) t.write(name);
    t.write(std::string(59, 'l') + ".rpl");  // 63 characters: never listed
    t.write(std::string(58, 'k') + ".rpl");  // 62 characters: listed
    FileList list;
    EXPECT_EQ(list.fill(t.path.c_str(), "rpl"), 5);
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i) names.emplace_back(list.name(i));
    EXPECT_EQ(names, (std::vector<std::string>{"a.rpl", "b.rpl", "c.rpl.bak", std::string(58, 'k') + ".rpl",
                                               "x_rpl_notes.txt"}));
    EXPECT_EQ(list.name(-1), nullptr);
    EXPECT_EQ(list.name(5), nullptr);
    testing::internal::CaptureStderr();
    // A failed refill answers -1 and also drops the earlier five names, so no stale list is left.
    EXPECT_EQ(list.fill((t.path + "/missing").c_str(), "rpl"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cant open the directory " + t.path + "/missing\n");
    EXPECT_EQ(list.count(), 0);
}

TEST(FileList, ProgramListsFromTheirFolders)
{
    TempFolder t;
    // The closing slash matters: make_dirs creates folders up to the last slash and takes what
    // follows as a file name.
    make_dirs((t.path + "/replay/").c_str(), 0);
    make_dirs((t.path + "/data/mod/").c_str(), 0);
    t.write("replay/one.rpl");
    t.write("replay/two.rpl");
    t.write("data/mod/classic.zkm");
    InFolder in(t.path);
    ASSERT_TRUE(in.ok);
    // Until create_file_lists has run there is no list to get, even for a valid number.
    EXPECT_EQ(get_file_list(0), nullptr);
    create_file_lists();
    EXPECT_EQ(list_replays(), 2);
    EXPECT_EQ(replay_count, 2);
    EXPECT_EQ(list_mods(), 1);
    EXPECT_EQ(mod_count, 1);
    testing::internal::CaptureStderr();
    // The call reports the failure as -1, while the stored count becomes 0 and can still be used
    // as a loop limit.
    EXPECT_EQ(list_scripts(), -1);  // no data/script here
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(script_count, 0);
    ASSERT_NE(get_file_list(FILE_LIST_MODS), nullptr);
    EXPECT_STREQ(get_file_list(FILE_LIST_MODS)->name(0), "classic.zkm");
    EXPECT_EQ(get_file_list(4), nullptr);
    EXPECT_EQ(get_file_list(-1), nullptr);
    delete_file_lists();
}

TEST(DirList, SortedWithDotEntries)
{
    TempFolder t;
    // Written in reverse order, so that the result shows sorting and not the order of creation.
    t.write("b");
    t.write("a");
    DirListing* listing = dir_list_open(t.path.c_str());
    std::vector<std::string> names;
    while (const char* n = dir_list_next(listing)) names.emplace_back(n);
    dir_list_close(listing);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a", "b"}));
    EXPECT_EQ(dir_list_open((t.path + "/none").c_str()), nullptr);
    // A null listing simply has no next name, so a loop over a failed open ends at once.
    EXPECT_EQ(dir_list_next(nullptr), nullptr);
}

TEST(Paths, MakeDirsAndParents)
{
    TempFolder t;
    ensure_parent_dirs((t.path + "/one/two/file.txt").c_str());
    EXPECT_TRUE(is_folder(t.path + "/one/two"));
    EXPECT_FALSE(is_folder(t.path + "/one/two/file.txt"));
    // The second argument is the length of the part that already exists. The last word, r, has no
    // slash after it and is not created.
    make_dirs((t.path + "/p/q/r").c_str(), t.path.size());
    EXPECT_TRUE(is_folder(t.path + "/p/q"));
    EXPECT_FALSE(is_folder(t.path + "/p/q/r"));
    t.write("f");
    EXPECT_EQ(file_exists((t.path + "/f").c_str()), 1);
    EXPECT_EQ(file_exists((t.path + "/g").c_str()), 0);
    EXPECT_EQ(is_writable((t.path + "/f").c_str()), 1);
    // A file that does not exist yet counts as writable when its folder is there; with the folder
    // missing it does not.
    EXPECT_EQ(is_writable((t.path + "/new").c_str()), 1);
    EXPECT_EQ(is_writable((t.path + "/no/such/new").c_str()), 0);
    EXPECT_STREQ(map_path("data/x"), "data/x");
}

TEST(Paths, WriteFileReplacing)
{
    TempFolder t;
    t.write("settings", "old");
    EXPECT_EQ(write_file_replacing((t.path + "/settings").c_str(), "new text"), 0);
    EXPECT_EQ(t.read("settings"), "new text");
    // The helper's text for an absent file: the temporary copy must not remain once it has
    // replaced the old settings.
    EXPECT_EQ(t.read("settings.tmp"), "(missing)");
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_file_replacing((t.path + "/no/such").c_str(), "x"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("write_file_replacing"), std::string::npos);
}

TEST(ProgramFolder, EntersFolderOfPath)
{
    TempFolder t;
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    const std::string saved = program_folder;
    // The last part of the path is dropped and need not exist; only the folder before it is
    // entered.
    EXPECT_EQ(enter_program_folder((t.path + "/zelkadon").c_str()), 0);
    char now[PATH_MAX];
    ASSERT_NE(getcwd(now, sizeof(now)), nullptr);
    char real[PATH_MAX];
    // getcwd gives a path with links resolved, and the temporary folder may be reached through a
    // link, so the plain path might not match.
    ASSERT_NE(realpath(t.path.c_str(), real), nullptr);
    EXPECT_STREQ(now, real);
    EXPECT_EQ(program_folder, real);
    testing::internal::CaptureStderr();
    // Without a slash there is no folder to split off; in the next call there is one, but it
    // cannot be entered. Both answer 1 with their own message.
    EXPECT_EQ(enter_program_folder("nofolder"), 1);
    EXPECT_EQ(enter_program_folder((t.path + "/gone/zelkadon").c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unable to split path nofolder\nUnable to change to dir " + t.path + "/gone\n");
    // Later tests depend on the working directory, so failing to return to it ends this test at
    // once.
    ASSERT_EQ(chdir(before), 0);
    program_folder = saved;
    std::string self;
    EXPECT_EQ(program_file_path(self), 0);
    EXPECT_NE(self.find("zk_shell_tests"), std::string::npos);
}

TEST(FileAssociation, WrittenOnlyWithTriggerFile)
{
    TempFolder program, data;
    // Sends the desktop files to a temporary folder, away from the data folder of the user who
    // runs the tests.
    setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    {
        InFolder in(program.path);
        ASSERT_TRUE(in.ok);
        // Having nothing to do is a success too, so the answer is 0 both times and the files
        // themselves show the difference.
        EXPECT_EQ(refresh_file_association(), 0);
        EXPECT_EQ(data.read("applications/zelkadon-replay.desktop"), "(missing)");
        EXPECT_EQ(data.read("mime/packages/zelkadon-replay.xml"), "(missing)");
        program.write("zelkadon.exe");
        EXPECT_EQ(refresh_file_association(), 0);
    }
    char real[PATH_MAX];
    ASSERT_NE(realpath(program.path.c_str(), real), nullptr);
    const std::string desktop = data.read("applications/zelkadon-replay.desktop");
    EXPECT_NE(desktop.find("Name=Zelkadon Replay\n"), std::string::npos);
    EXPECT_NE(desktop.find("Exec=\"" + std::string(real) + "/zelkadon\" %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-zelkadon-replay;\n"), std::string::npos);
    const std::string mime = data.read("mime/packages/zelkadon-replay.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.rpl\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<comment>Zelkadon Replay</comment>"), std::string::npos);
    unsetenv("XDG_DATA_HOME");
}

TEST(FileAssociation, ExecQuoting)
{
    // The entry is unescaped twice, once as a text value and once as a quoted argument, so a
    // dollar or quote needs two backslashes. A percent sign is doubled because a single one starts
    // a field code such as %f.
    EXPECT_NE(replay_desktop_entry("/a b/$x\"y%/zelkadon").find("Exec=\"/a b/\\\\$x\\\\\"y%%/zelkadon\" %f\n"),
              std::string::npos);
    // A line break would end the Exec line early, so such a path yields no entry at all.
    EXPECT_EQ(replay_desktop_entry("/bad\npath/zelkadon"), "");
}

namespace {
std::vector<std::string> opened;
// Answers 0 like a successful launch, so nothing is really opened and the exact target can be
// compared.
int record_launch(const char* target)
{
    opened.emplace_back(target);
    return 0;
}
}  // namespace

TEST(ShellOpen, OnlyWebAddressesAndProgramFiles)
{
    TempFolder t;
    make_dirs((t.path + "/replay/").c_str(), 0);
    t.write("replay/a.rpl");
    TempFolder outside;
    outside.write("secret.txt");
    const std::string saved = program_folder;
    char real[PATH_MAX];
    ASSERT_NE(realpath(t.path.c_str(), real), nullptr);
    // Set to the resolved path, the form in which a target's own resolved path can be compared
    // with it.
    program_folder = real;
    opened.clear();
    shell_open_launcher = record_launch;
    testing::internal::CaptureStderr();
    // Null has its own code, 3; a refused target gives 1 and a launched one 0.
    EXPECT_EQ(open_with_shell(nullptr), 3);
    EXPECT_EQ(open_with_shell("https://example.org/a b;$(x)"), 0);
    EXPECT_EQ(open_with_shell("HTTP://example.org"), 0);
    EXPECT_EQ(open_with_shell((t.path + "/replay/a.rpl").c_str()), 0);
    EXPECT_EQ(open_with_shell("file:///etc/passwd"), 1);
    EXPECT_EQ(open_with_shell("javascript:alert(1)"), 1);
    EXPECT_EQ(open_with_shell((outside.path + "/secret.txt").c_str()), 1);
    // Starts inside the program folder but climbs out to the neighbouring temporary folder. The
    // file exists, so the refusal comes from where the path leads.
    EXPECT_EQ(open_with_shell((t.path + "/replay/../../" + outside.path.substr(outside.path.rfind('/') + 1) +
                               "/secret.txt").c_str()), 1);
    EXPECT_EQ(open_with_shell((t.path + "/replay/missing.rpl").c_str()), 1);
    EXPECT_EQ(open_with_shell("https://x.org/\nnext"), 1);
    EXPECT_EQ(open_with_shell("--help"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("open_with_shell refused file:///etc/passwd"), std::string::npos);
    // Web addresses are passed on unchanged, with their spaces and signs, while a file is passed
    // as its resolved full path.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b;$(x)", "HTTP://example.org",
                                                std::string(real) + "/replay/a.rpl"}));
    shell_open_launcher = nullptr;
    program_folder = saved;
}

TEST(ShellOpen, LeavesFullScreenFirst)
{
    reset_options_to_defaults();
    option_table[OPT_FULLSCREEN].value = 1;
    pending_size = {};
    opened.clear();
    shell_open_launcher = record_launch;
    EXPECT_EQ(open_with_shell("https://example.org"), 0);
    // The option is cleared and a windowed mode requested, with the default width of 960.
    EXPECT_EQ(option_table[OPT_FULLSCREEN].value, 0);
    EXPECT_EQ(pending_size.pending, 1);
    EXPECT_EQ(pending_size.width, 960);
    shell_open_launcher = nullptr;
    pending_size = {};
    reset_options_to_defaults();
}

TEST(ShellOpen, SpawnTakesArgumentVector)
{
    TempFolder t;
    // Shell syntax in an argument stays part of the one file name.
    const std::string marker = t.path + "/ran; touch injected $(touch x)";
    const char* argv[] = {"touch", marker.c_str(), nullptr};
    {
        // A relative name split off by a shell would be created here, where the last two checks
        // look for it.
        InFolder in(t.path);
        EXPECT_EQ(spawn_detached(argv), 0);
        // The program runs on its own after the call returns, so the test waits for its file, at
        // most 500 times 10 ms, about five seconds.
        for (int i = 0; i < 500 && !file_exists(marker.c_str()); ++i) usleep(10000);
    }
    EXPECT_EQ(file_exists(marker.c_str()), 1);
    EXPECT_EQ(file_exists((t.path + "/injected").c_str()), 0);
    EXPECT_EQ(file_exists((t.path + "/x").c_str()), 0);
    const char* missing[] = {"zk-no-such-program", nullptr};
    EXPECT_EQ(spawn_detached(missing), 0);  // started; the missing program is the grandchild's failure
}
