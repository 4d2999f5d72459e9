// The auto-updater: its lists, its walks and its log, against the stand-in.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "online/web/auto_update.h"
#include "online/web/login_file.h"
#include "online/web/update_apply.h"
#include "online/web/update_list.h"
#include "online/web/update_log.h"
#include "web_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The fixture opens the update log on top of the web fixture, so a test can call the list and
// apply functions directly. Tests that go through update_start close this log first.
class Updater : public WebTest {
protected:
    void SetUp() override
    {
        // The base goes first because it changes into the test's own folder. The log is read back
        // by the bare name autoupdate.log, so it has to be opened from there.
        WebTest::SetUp();
        ASSERT_EQ(update_log_open(), 0);
    }
    void TearDown() override
    {
        // The log is closed while the test's folder is still the current one, before the base
        // changes back.
        update_log_close();
        WebTest::TearDown();
    }
    // The log so far, every "?<time>" as "?T".
    static Lines log()
    {
        Lines lines;
        // Each request address ends in a time that differs from run to run.
        // "ver_updates.php?1700000000" becomes "ver_updates.php?T", which can be compared with
        // fixed text.
        static const std::regex time_stamp("\\?[0-9]+");
        for (const auto& line : update_log_lines()) lines.push_back(std::regex_replace(line, time_stamp, "?T"));
        return lines;
    }
    // The /cp/ file requests in the order they came.
    Lines file_requests() const
    {
        Lines paths;
        // The captured group starts after "/cp/" and must begin with "data/", so the request for
        // ver_updates.php is left out. Repeats are kept: a file asked for twice appears twice.
        static const std::regex path("\"path\": \"/cp/(data/[^\"]*)\"");
        for (const auto& line : transcript()) {
            std::smatch match;
            if (std::regex_search(line, match, path)) paths.push_back(match[1]);
        }
        return paths;
    }
    static Lines locals(const PtrList& entries)
    {
        Lines out;
        for (int i = 0; i < entries.count; ++i) out.emplace_back(entries.items[i]->local);
        return out;
    }
};

TEST_F(Updater, ListLinesAndWhatTheyLog)
{
    // This file already has the content whose digest is listed, so its line must yield no entry
    // and no log line.
    write_file("data/mod/same.zkm", "same");
    // Flags 20 and 0 are accepted, while 4, 16 and "x" drop the line without a log entry. Digests
    // of 31 and 33 characters are refused with their length, yet the short values "0" and "1"
    // pass. "lonely" counts as one parameter and the empty line as -1. The last two lines show
    // that trailing blanks with a carriage return, and a fourth word, do no harm.
    const std::string list_text = "# a comment\n"
                                  "data/mod/same.zkm " + md5_of("same") + "\n"
                                  "data/mod/new.zkm 0\n"
                                  "data/mod/flags20.zkm 1 20\n"
                                  "data/mod/flags0.zkm 1 0\n"
                                  "data/mod/flags4.zkm 1 4\n"
                                  "data/mod/flags16.zkm 1 16\n"
                                  "data/mod/flagsx.zkm 1 x\n"
                                  "data/mod/short.zkm 0123456789abcdef0123456789abcde\n"
                                  "data/mod/long.zkm 0123456789abcdef0123456789abcdef0\n"
                                  "lonely\n"
                                  "\n"
                                  "[clan]Data/Textures/Head.TGA 1   \r\n"
                                  "data/sounds/hit.wav 1 20 extra\n";
    write_file("files_updates.txt", list_text);
    PtrList entries;
    ASSERT_EQ(update_read_list("files_updates.txt", entries), 0);
    EXPECT_EQ(locals(entries), (Lines{"data/mod/new.zkm", "data/mod/flags20.zkm", "data/mod/flags0.zkm",
                                      "data/textures/head.tga", "data/sounds/hit.wav"}));
    // The remote name keeps its tag and its case, while the local name of the same entry is
    // lower-cased with "[clan]" cut off.
    EXPECT_EQ(entries.items[3]->remote, std::string("[clan]Data/Textures/Head.TGA"));
    // The fields count tells a line with flags (3) from one without (2), so a listed flag value of
    // 0 can still be told from no flags at all.
    EXPECT_EQ(entries.items[1]->fields, 3);
    EXPECT_EQ(entries.items[1]->flags, 20);
    EXPECT_EQ(entries.items[0]->fields, 2);
    EXPECT_EQ(log(), (Lines{"Checksum wrong length (31): \"0123456789abcdef0123456789abcde\". Skipped.",
                            "Checksum wrong length (33): \"0123456789abcdef0123456789abcdef0\". Skipped.",
                            "Wrong number of parameters (1). Skipped.",
                            "Wrong number of parameters (-1). Skipped."}));
}

TEST_F(Updater, TraversalInEveryFormIsSkipped)
{
    // Apart from upward steps, absolute paths, drive letters and backslashes, the list holds
    // folders and file names outside the permitted ones, hidden names and empty or "." segments.
    // "data/modx/y.zkm" shows that a folder must match as a whole: beginning with "data/mod" is
    // not enough.
    const Lines hostile = {
        "../evil.zkm", "data/mod/../../evil.zkm", "/tmp/evil.zkm", "c:/evil.zkm", "data\\mod\\evil.zkm",
        "custom/bob/x.tga", "CUSTOM/bob/x.tga", "Custom/Bob/X.tga", "data/custom/x.tga", "data/script/startup.lua",
        "Data/Script/Startup.lua", "data/bin/ffmpeg", "profile.zks", "zk_login.dat", "default.cfg", "data/flames.dat",
        "data/mod/.hidden", "data/mod//x.zkm", "data/./mod/x.zkm", "data/mod/", "data/mod/./x.zkm", "replay/x.rpl",
        "data/modx/y.zkm", "x", "/dev/zero",
    };
    // A real digest: a path that were opened to be checked would be read (and /dev/zero never ends).
    std::string list_text;
    for (const auto& path : hostile) list_text += path + " 0123456789abcdef0123456789abcdef\n";
    write_file("files_updates.txt", list_text);
    PtrList entries;
    ASSERT_EQ(update_read_list("files_updates.txt", entries), 0);
    EXPECT_EQ(entries.count, 0);
    Lines expected;
    // Each refusal is logged with the path spelled as in the list, case included, and in the
    // list's order.
    for (const auto& path : hostile) expected.push_back("skipping " + path);
    EXPECT_EQ(log(), expected);
    // The path check is also asked directly, without a list around it. It ignores case both ways:
    // "CUSTOM/bob/x.tga" is refused and "Data/Mod/A.ZKM" is allowed.
    for (const auto& path : hostile) EXPECT_FALSE(update_path_allowed(path.c_str())) << path;
    for (const char* path : {"data/mod/a.zkm", "data/shader/dusk.txt", "data/textures/gui/x.tga", "data/sounds/a.wav",
                             "data/fonts/dejavusans.ttf", "Data/Mod/A.ZKM"})
        EXPECT_TRUE(update_path_allowed(path)) << path;
}

TEST_F(Updater, AWebPageInTheListMakesItInvalid)
{
    // In the second text a good line comes before the page's marker. The entry it would give must
    // not survive, so the whole list is refused and not just the rest of it.
    for (const char* text : {"<html><body>busy</body></html>\n", "data/mod/a.zkm 1\n<!DOCTYPE html>\n"}) {
        write_file("ver_updates.txt", text);
        PtrList entries;
        EXPECT_EQ(update_read_list("ver_updates.txt", entries), 1) << text;
        EXPECT_EQ(entries.count, 0);
    }
    EXPECT_EQ(log(), (Lines{"ver_updates.txt content invalid - server might be busy. Aborting.",
                            "ver_updates.txt content invalid - server might be busy. Aborting."}));
    PtrList entries;
    // A list that cannot be opened returns 1 as well, so only the log tells it from an invalid
    // one.
    EXPECT_EQ(update_read_list("missing.txt", entries), 1);
    EXPECT_EQ(log().back(), "Unable to open missing.txt. Aborting.");
}

TEST_F(Updater, FilesAreFetchedCheckedAndRenamedInPlace)
{
    site_file("cp/data/mod/new.zkm", "new content");
    site_file("cp/data/mod/old.zkm", "newer");
    site_file("cp/data/mod/bad.zkm", "tampered");
    write_file("data/mod/old.zkm", "old");
    // The hard link is a second name for the old file's data. Writing into old.zkm would change
    // what old_link reads, while a rename over old.zkm leaves the link with "old".
    ASSERT_EQ(link("data/mod/old.zkm", "old_link"), 0);
    write_file("data/mod/bad.zkm", "bad old");
    write_file("files_updates.txt", "data/mod/new.zkm " + md5_of("new content") + "\n"
                                    "data/mod/gone.zkm 1\n"
                                    "data/mod/old.zkm " + md5_of("newer") + "\n"
                                    "data/mod/bad.zkm " + md5_of("expected") + "\n");
    // The result is 0 although two of the four files fail. Failures of single files show only in
    // the log and in the count on its last line.
    ASSERT_EQ(update_apply_list("files_updates.txt", host(), 0, false, nullptr), 0);
    EXPECT_EQ(read_file("data/mod/new.zkm"), "new content");
    EXPECT_EQ(read_file("data/mod/old.zkm"), "newer");
    EXPECT_EQ(read_file("old_link"), "old") << "replaced by a rename, never rewritten in place";
    EXPECT_EQ(read_file("data/mod/bad.zkm"), "bad old");
    // A download goes to the target's name with its extension replaced by "tmp", so new.zkm passes
    // through new.tmp. None may remain, neither after a rename nor after a failed download or a
    // wrong checksum.
    for (const char* left : {"data/mod/new.tmp", "data/mod/gone.tmp", "data/mod/old.tmp", "data/mod/bad.tmp"})
        EXPECT_FALSE(exists(left)) << left;
    const Lines lines = log();
    // The size is asserted, not just expected, because the lines below are read by index.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Downloading data/mod/new.zkm - New file");
    EXPECT_EQ(lines[1], "Downloading data/mod/gone.zkm - New file");
    // curl's error 22 is an HTTP error status, here for the file the site does not have. It costs
    // only this one file, hence "Continuing" in the next line.
    EXPECT_EQ(lines[2], "curl error 22 'http://" + host() + "/cp/data/mod/gone.zkm?T' 'data/mod/gone.tmp'");
    EXPECT_EQ(lines[3], "Failed to download file: data/mod/gone.zkm. Continuing.");
    EXPECT_EQ(lines[4], "Downloading data/mod/old.zkm - Updated file");
    EXPECT_EQ(lines[5], "Downloading data/mod/bad.zkm - Updated file");
    EXPECT_EQ(lines[6], "Wrong checksum in downloaded file: data/mod/bad.zkm. Deleted.");
    // Only new.zkm and old.zkm count, which gives 2. The missing file and the one with the wrong
    // checksum do not, and they do not turn "done" into "terminated".
    EXPECT_EQ(lines[7], "Update done - 2 new files downloaded.");
    EXPECT_EQ(file_requests(), (Lines{"data/mod/new.zkm", "data/mod/gone.zkm", "data/mod/old.zkm", "data/mod/bad.zkm"}));
}

TEST_F(Updater, AnEmptyReplyIsAFailedDownloadAndTheOldFileStays)
{
    write_file("data/mod/keep.zkm", "keep");
    write_file("files_updates.txt", "data/mod/keep.zkm 1\ndata/mod/next.zkm 1\n");
    ASSERT_EQ(update_apply_list("files_updates.txt", host() + "/fail/empty", 0, false, nullptr), 0);
    EXPECT_EQ(read_file("data/mod/keep.zkm"), "keep");
    // Unlike an HTTP error, an empty reply ends the walk: next.zkm never appears in the log. The
    // call still returns 0.
    EXPECT_EQ(log(), (Lines{"Downloading data/mod/keep.zkm - Updated file",
                            "curl error 52 'http://" + host() + "/fail/empty/cp/data/mod/keep.zkm?T' 'data/mod/keep.tmp'",
                            "Failed to download file: data/mod/keep.zkm. Aborting.",
                            "Update terminated - 0 new files downloaded."}));
    // The stop is kept in a flag shared by the whole process. WebTest::SetUp clears it, so it does
    // not reach the next test.
    EXPECT_EQ(update_stop_flag.load(), 1);
}

TEST_F(Updater, AFailedRenameStopsTheUpdaterAndTheRestOfItsRun)
{
    // A folder where the file should be: the rename over it fails.
    write_file("data/mod/dir.zkm/inside", "x");
    // The download itself succeeds, so the rename is the step that fails. after.zkm is also on the
    // site, so its absence later can only come from the stop.
    site_file("cp/data/mod/dir.zkm", "file");
    site_file("cp/data/mod/after.zkm", "after");
    write_file("files_updates.txt", "data/mod/dir.zkm 1\ndata/mod/after.zkm 1\n");
    ASSERT_EQ(update_apply_list("files_updates.txt", host(), 0, false, nullptr), 0);
    // The folder standing at the target's path counts as an existing file, hence "Updated file"
    // rather than "New file".
    EXPECT_EQ(log(), (Lines{"Downloading data/mod/dir.zkm - Updated file",
                            "Failed to rename data/mod/dir.tmp to data/mod/dir.zkm. Aborting.",
                            "Update terminated - 0 new files downloaded."}));
    EXPECT_FALSE(exists("data/mod/after.zkm"));
    EXPECT_EQ(read_file("data/mod/dir.zkm/inside"), "x");
    // The stop holds for the rest of the run: the next list reads no line.
    PtrList entries;
    // The list opens normally, so the result is 0 and not 1; the stop shows only in the empty
    // entries.
    EXPECT_EQ(update_read_list("files_updates.txt", entries), 0);
    EXPECT_EQ(entries.count, 0);
}

TEST_F(Updater, TheRememberedAccountsFilesComeFirst)
{
    for (const char* name : {"alice", "bob_head", "zed", "bob_body"}) site_file(std::string("cp/data/textures/") + name + ".tga", name);
    // The two bob files stand second and last, so moving them to the front changes the order
    // visibly. The last one also carries a tag and upper-case letters.
    const std::string list_text = "data/textures/alice.tga 1\ndata/textures/bob_head.tga 1\n"
                                  "data/textures/zed.tga 1\n[x]Data/Textures/BOB_body.tga 1\n";
    write_file("files_updates.txt", list_text);
    // The fourth argument asks for the account's files first. With no login stored it has nothing
    // to match and changes nothing.
    ASSERT_EQ(update_apply_list("files_updates.txt", host(), 0, true, nullptr), 0);
    EXPECT_EQ(file_requests(), (Lines{"data/textures/alice.tga", "data/textures/bob_head.tga", "data/textures/zed.tga",
                                      "data/textures/bob_body.tga"}))
        << "without a remembered login the list's order";

    std::filesystem::remove_all("data/textures");
    // Without this, file_requests would return the first run's four requests along with the
    // second's.
    std::filesystem::remove("transcript.jsonl");
    // "[tag]Bob" has to match "bob_head" and "BOB_body", so the tag and the case play no part.
    // Within the account's files, and within the rest, the list's order is kept.
    store_login_file_mb("[tag]Bob", "pw", 1);
    ASSERT_EQ(update_apply_list("files_updates.txt", host(), 0, true, nullptr), 0);
    EXPECT_EQ(file_requests(), (Lines{"data/textures/bob_head.tga", "data/textures/bob_body.tga",
                                      "data/textures/alice.tga", "data/textures/zed.tga"}));
    // The count starts anew with each apply: 4, not 8 after two runs.
    EXPECT_EQ(log().back(), "Update done - 4 new files downloaded.");
}

TEST_F(Updater, TheVersionListStoresUpdNamesBesideTheTargets)
{
    write_file("data/mod/tool.dll", "current");
    site_file("cp/data/mod/tool.dll", "next");
    site_file("cp/data/mod/noext", "bare");
    write_file("ver_updates.txt", "data/mod/Tool.DLL 1\ndata/mod/noext 1\n");
    PtrList entries;
    ASSERT_EQ(update_read_list("ver_updates.txt", entries), 0);
    // The new extension replaces an old one and is added where there is none: tool.dll becomes
    // tool.upd and noext becomes noext.upd.
    update_local_names(entries, "upd");
    EXPECT_EQ(locals(entries), (Lines{"data/mod/tool.upd", "data/mod/noext.upd"}));
    // The third argument, 1, makes the apply read the list and give its entries the "upd" names
    // itself. Only the stored name changes: the file is still requested as tool.dll, and the
    // tool.dll in place stays as it was.
    ASSERT_EQ(update_apply_list("ver_updates.txt", host(), 1, false, nullptr), 0);
    EXPECT_EQ(read_file("data/mod/tool.upd"), "next");
    EXPECT_EQ(read_file("data/mod/noext.upd"), "bare");
    EXPECT_EQ(read_file("data/mod/tool.dll"), "current");
}

TEST_F(Updater, AWholeRunFromBothLists)
{
    update_log_close();
    site_file("ver_updates.txt", "<html>busy</html>\n");
    site_file("allfiles.txt", "data/mod/a.zkm " + md5_of("a") + "\n");
    site_file("cp/data/mod/a.zkm", "a");
    update_start(web_hosts, nullptr);
    const std::string site = "http://" + host();
    // An invalid version list ends only its own part, and the full list is still fetched and
    // applied. Compare the stop in the next test, which holds for both.
    EXPECT_EQ(log(), (Lines{"Initializing ZelkUpdate",
                            "Fetching version updates... " + site + "/cp/ver_updates.php?T",
                            "ver_updates.txt content invalid - server might be busy. Aborting.",
                            "Fetching files updates froM " + site + "/zelkadon/allfiles.php?T",
                            "Downloading data/mod/a.zkm - New file",
                            "Update done - 1 new files downloaded."}));
    EXPECT_EQ(read_file("data/mod/a.zkm"), "a");
    for (const auto& line : transcript()) {
        if (line.find("\"path\": \"/cp/data/mod/a.zkm\"") == std::string::npos) continue;
        // The header and the changing time in the query both keep a cache on the way from
        // answering with an old copy.
        EXPECT_NE(line.find("\"Pragma\": \"no-cache\""), std::string::npos);
        EXPECT_TRUE(std::regex_search(line, std::regex("\"query\": \"[0-9]+\"")));
    }
}

TEST_F(Updater, AStopInTheVersionListEndsTheFullListToo)
{
    update_log_close();
    // The version list stores dir.zkm as dir.upd, so the folder has to stand at that name for the
    // rename to fail.
    write_file("data/mod/dir.upd/inside", "x");
    site_file("cp/data/mod/dir.zkm", "file");
    site_file("ver_updates.txt", "data/mod/dir.zkm 1\n");
    site_file("allfiles.txt", "data/mod/a.zkm 1\n");
    site_file("cp/data/mod/a.zkm", "a");
    update_start(web_hosts, nullptr);
    const Lines lines = log();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Update terminated - 0 new files downloaded.");
    // Each list writes its own closing line. The second comes from the full list, which is walked
    // with the stop flag already set and so fetches nothing.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Update terminated - 0 new files downloaded."), 2);
    EXPECT_FALSE(exists("data/mod/a.zkm"));
}

TEST_F(Updater, MissingListsAndEmptyLists)
{
    update_log_close();
    web_hosts.forum.clear();  // no full list without its host
    update_start(web_hosts, nullptr);
    const std::string site = "http://" + host();
    EXPECT_EQ(log(), (Lines{"Initializing ZelkUpdate", "Fetching version updates... " + site + "/cp/ver_updates.php?T",
                            "curl error 22 '" + site + "/cp/ver_updates.php?T' 'ver_updates.txt'",
                            "Unable to download " + site + "/cp/ver_updates.php?T ."}));
    // A list with only a comment is valid, and its run ends as "done" with a count of 0.
    site_file("ver_updates.txt", "# nothing to do\n");
    update_start(web_hosts, nullptr);
    EXPECT_EQ(log().back(), "Update done - 0 new files downloaded.");
}

TEST_F(Updater, NothingRunsWithoutAContentHost)
{
    update_log_close();
    // SetUp has already created the log. It is removed so that a log found afterwards could only
    // come from update_start.
    std::filesystem::remove("autoupdate.log");
    web_hosts.content.clear();
    update_start(web_hosts, nullptr);
    EXPECT_FALSE(exists("autoupdate.log"));
    EXPECT_TRUE(transcript().empty());
}

TEST(PtrList, GrowsByTwentyAndKeepsItsEntries)
{
    // The room goes from 20 to 40 at the 21st entry and to 60 at the 41st, so 45 entries cover two
    // growths. The flags number the entries, which shows that order and pointers survive both
    // moves.
    PtrList list;
    EXPECT_EQ(list.capacity, 20);
    for (int i = 0; i < 45; ++i) {
        auto* entry = new UpdateEntry{};
        entry->flags = i;
        ASSERT_TRUE(list.append(entry));
    }
    EXPECT_EQ(list.capacity, 60);
    EXPECT_EQ(list.count, 45);
    for (int i = 0; i < 45; ++i) EXPECT_EQ(list.items[i]->flags, i);
    list.free_items();
    EXPECT_EQ(list.count, 0);
}

}  // namespace
