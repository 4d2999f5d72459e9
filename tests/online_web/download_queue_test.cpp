// The download queue and the download thread against the stand-in.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "online/web/download_daemon.h"
#include "online/web/download_queue.h"
#include "online/web/web_hosts.h"
#include "shell/base/program_options.h"
#include "web_fixture.h"

namespace {

class DownloadThread : public WebTest {
protected:
    // The thread ends first, so that it can't raise a flag or leave a message after they have been
    // cleared here. The base class's own teardown comes last.
    void TearDown() override
    {
        if (started_) stop();
        take_customs_downloaded();
        take_flames_downloaded();
        char scratch[256];
        // Each call that returns 0 has taken one message. The texts don't matter here; the loop
        // only empties the store.
        while (take_download_message(scratch, sizeof scratch) == 0) {
        }
        WebTest::TearDown();
    }
    void start()
    {
        ASSERT_EQ(start_download_daemon(thread_, web_hosts, "bob"), 0);
        // Set before the wait below, so that TearDown still stops the thread when that wait fails.
        started_ = true;
        // The updater runs first (its lists are missing here): wait until it is through.
        ASSERT_TRUE(wait_until([] {
            // The updater's failure to get allfiles.php marks its end. Waiting for it keeps its
            // requests and log lines out of what a test counts afterwards.
            for (const auto& line : update_log_lines())
                if (line.rfind("Unable to download", 0) == 0 && line.find("allfiles.php") != std::string::npos) return true;
            return false;
        }));
    }
    void stop()
    {
        stop_download_demon(thread_);
        // A test may stop the thread itself; TearDown then leaves it alone.
        started_ = false;
    }
    // Queues a request for a file that always arrives and waits for it: everything queued before is done.
    void drain()
    {
        // Static, so the number runs on across tests: s1.dat, s2.dat and so on. With a repeated
        // name, a file left from an earlier call would end the wait before the thread had done
        // anything.
        static int n = 0;
        const std::string target = "custom/sentinel/s" + std::to_string(++n) + ".dat";
        ASSERT_EQ(queue_download((base() + "/files/sentinel.dat " + target + " 1").c_str()), 0);
        // This relies on one thread working the requests in the order they were queued. The test
        // must have put files/sentinel.dat on the site, or the target never appears and the wait
        // fails.
        ASSERT_TRUE(wait_until([&target] { return exists(target); })) << target;
    }

    zk_fork thread_;
    bool started_ = false;
};

// One request and its expected outcome. As digest, "0" fetches only a missing file, "1" fetches
// even when one is there, and an MD5 fetches when the local file's differs. The name is also the
// content served, which tells a fetched file from the old one.
struct FileRequestCase {
    const char* name;
    const char* old;     // the local file before, null for none
    const char* path;
    const char* digest;  // "md5" for the digest of old
    bool fetched;
};

TEST_F(DownloadThread, FileRequestsFetchOnlyWhatIsMissingOrDifferent)
{
    site_file("files/sentinel.dat", "s");
    const FileRequestCase cases[] = {
        {"zero_missing", nullptr, "custom/bob/a.tga", "0", true},
        {"zero_present", "old", "custom/bob/a.tga", "0", false},
        {"one_present", "old", "custom/bob/a.tga", "1", true},
        {"same_digest", "old", "custom/bob/a.tga", "md5", false},
        {"other_digest", "old", "custom/bob/a.tga", "0123456789abcdef0123456789abcdef", true},
        {"upper_case_target_goes_lower", nullptr, "custom/Bob/A.TGA", "1", true},
        {"item_file", nullptr, "custom/bob/item.dat", "1", true},
        {"flame_cache", nullptr, "data/flames.dat", "1", true},
    };
    start();
    int row_number = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row asks for an address of its own, /files/r1 to /files/r8, so the request count
        // further down belongs to that row alone.
        const std::string remote = "/files/r" + std::to_string(++row_number);
        site_file(remote.substr(1), row.name);
        std::string local = row.path;
        // The thread writes to the lower-case form of the target: custom/Bob/A.TGA arrives as
        // custom/bob/a.tga. The cast is needed because tolower is undefined for negative char
        // values.
        for (char& c : local) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Rows share their paths, so the file of the row before must go, or a row meant to start
        // without one would find it present.
        std::filesystem::remove_all("custom/bob");
        std::filesystem::remove("data/flames.dat");
        if (row.old != nullptr) write_file(local, row.old);
        const std::string digest = std::strcmp(row.digest, "md5") == 0 ? md5_of(row.old) : row.digest;
        ASSERT_EQ(queue_download((base() + remote + " " + row.path + " " + digest).c_str()), 0);
        // That no request was made can only be checked once the thread is past this row's request,
        // which the sentinel's arrival shows.
        drain();
        EXPECT_EQ(requests_for(remote), row.fetched ? 1 : 0);
        // A row that expects no fetch must have an old content, since a null pointer can't be
        // compared as text.
        EXPECT_EQ(read_file(local), row.fetched ? row.name : row.old);
    }
}

// queue_download takes these requests and returns 0; it is the thread that refuses them when their
// turn comes. The payload is really on the site and the digest is "1", so a target that got past
// the check would be fetched and written.
TEST_F(DownloadThread, HostileTargetsAndAddressesFetchNothing)
{
    site_file("files/sentinel.dat", "s");
    site_file("files/payload", "payload");
    const std::string hostile[] = {
        "data/script/startup.lua", "data/bin/ffmpeg", "profile.zks", "default.cfg", "zk_login.dat",
        "data/mod/classic.zkm", "../outside.tga", "/tmp/zk_absolute.tga", "c:/x.tga", "custom/../x.tga",
        "custom/bob/../../x.dat", "custom/bob/x.lua", "custom/bob/x.zks", "custom/.hidden/x.tga",
        "custom/bob/sub/x.tga", "custom//x.tga", "custom/bob/", "custom\\bob\\x.tga", "custom/bob/.tga",
    };
    start();
    // The capture spans the queueing and the drain because the refusals are printed by the
    // download thread while it works through the queue.
    testing::internal::CaptureStderr();
    for (const auto& target : hostile) ASSERT_EQ(queue_download((base() + "/files/payload " + target + " 1").c_str()), 0);
    // Other schemes, even when "http://" stands somewhere in the request.
    ASSERT_EQ(queue_download("file:///etc/hostname custom/bob/http://x.tga 1"), 0);
    ASSERT_EQ(queue_download(("ftp://" + host() + "/files/payload custom/bob/http.tga 1").c_str()), 0);
    drain();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(requests_for("/files/payload"), 0);
    for (const auto& target : hostile) {
        EXPECT_FALSE(exists(target)) << target;
        EXPECT_NE(errors.find("refused target '" + target + "'"), std::string::npos) << target;
    }
    EXPECT_FALSE(exists("/tmp/zk_absolute.tga"));
    EXPECT_FALSE(exists("custom/bob/http:"));
    EXPECT_FALSE(exists("custom/bob/http.tga"));
}

TEST_F(DownloadThread, AnUpToDateFileStillRaisesTheCustomsFlagWhenTheQueueEmpties)
{
    site_file("files/a.tga", "new");
    write_file("custom/bob/a.tga", "old");
    start();
    // Clears what was raised up to now, so that the 1 awaited below comes from this test's
    // request.
    take_customs_downloaded();
    ASSERT_EQ(queue_download((base() + "/files/a.tga custom/bob/a.tga 0").c_str()), 0);
    // Reading with load() leaves the flag up; only the take below clears it, which the second take
    // then shows.
    ASSERT_TRUE(wait_until([] { return customs_downloaded.load() == 1; }));
    EXPECT_EQ(take_customs_downloaded(), 1);
    EXPECT_EQ(take_customs_downloaded(), 0) << "taking clears it";
    EXPECT_EQ(requests_for("/files/a.tga"), 0);
    EXPECT_EQ(read_file("custom/bob/a.tga"), "old");
}

TEST_F(DownloadThread, TheFlameRequestRaisesItsFlagWhetherOrNotItArrives)
{
    start();
    ASSERT_EQ(queue_flame_download(), 0);  // the stand-in has no flames.dat yet: 404
    ASSERT_TRUE(wait_until([] { return flames_downloaded.load() == 1; }));
    EXPECT_FALSE(exists("data/flames.dat"));
    // Taken here so that the second wait can't be satisfied by the flag of the failed request.
    EXPECT_EQ(take_flames_downloaded(), 1);
    write_file("site/flames.dat", "flames");
    ASSERT_EQ(queue_flame_download(), 0);
    ASSERT_TRUE(wait_until([] { return flames_downloaded.load() == 1; }));
    EXPECT_EQ(read_file("data/flames.dat"), "flames");
    // The request answered with 404 counts too.
    EXPECT_EQ(requests_for("/cp/flames.php"), 2);
}

TEST_F(DownloadThread, AUserRequestFetchesTheListsFilesAndAlwaysTheItemFile)
{
    site_file("files/head.tga", "head");
    site_file("files/evil.lua", "os.execute('x')");
    site_file("items/bob.dat", "items");
    // Only the second line is a usable entry, and its trailing blanks and carriage return are
    // ignored. The "#" line and the blank line are skipped. The two evil.lua lines fail on their
    // target: one lies outside the custom folders, the other has a refused extension. The last
    // line lacks its digest.
    site_file("textures/bob.txt",
              "# the customisation list of bob\n"
              "http://" + host() + "/files/head.tga custom/bob/head.tga 0   \r\n"
              "   \n"
              " #not-a-comment http://" + host() + "/files/head.tga custom/bob/h2.tga\n"
              "http://" + host() + "/files/evil.lua data/script/startup.lua 1\n"
              "http://" + host() + "/files/evil.lua custom/bob/evil.lua 1\n"
              "http://" + host() + "/files/head.tga custom/bob/two-fields.tga\n");
    start();
    testing::internal::CaptureStderr();
    ASSERT_EQ(queue_download("bob"), 0);
    char message[256];
    // The message serves as the end signal for the user's request. Taking it removes it, so the
    // same wait further down needs the second round's message.
    ASSERT_TRUE(wait_until([&message] { return take_download_message(message, sizeof message) == 0; }));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(message, "download of bob complete");
    EXPECT_EQ(read_file("custom/bob/head.tga"), "head");
    EXPECT_EQ(read_file("custom/bob/item.dat"), "items");
    // Taken without waiting: the flag has to be up by the time the message can be read.
    EXPECT_EQ(take_customs_downloaded(), 1);
    EXPECT_FALSE(exists("data/script/startup.lua"));
    EXPECT_FALSE(exists("custom/bob/evil.lua"));
    EXPECT_FALSE(exists("custom/bob/h2.tga"));
    EXPECT_FALSE(exists("custom/bob/two-fields.tga"));
    EXPECT_EQ(requests_for("/files/evil.lua"), 0);
    // The line after a blank is no comment: its fields are read, and its "path" is an address.
    EXPECT_NE(errors.find("refused target 'http://"), std::string::npos) << errors;
    EXPECT_NE(errors.find("not an address, a path and a digest"), std::string::npos) << errors;
    EXPECT_NE(transcript().back().find("\"query\": \"username=bob\""), std::string::npos);

    // Again: the list's file is up to date, the item file comes again.
    ASSERT_EQ(queue_download("bob"), 0);
    ASSERT_TRUE(wait_until([&message] { return take_download_message(message, sizeof message) == 0; }));
    // Still 1 after two rounds, because the list gives this file the digest "0" and it is present
    // by then. The list and the item file are asked for in both rounds.
    EXPECT_EQ(requests_for("/files/head.tga"), 1);
    EXPECT_EQ(requests_for("/cp/items.php"), 2);
    EXPECT_EQ(requests_for("/cp/textures.php"), 2);
}

TEST_F(DownloadThread, UnsafeUserNamesAreRefused)
{
    site_file("files/sentinel.dat", "s");
    start();
    testing::internal::CaptureStderr();
    // Text without an address is taken as a user name. Queueing succeeds even for these; the
    // thread refuses them before it asks for a list or an item file.
    for (const char* name : {"../bob", "bob/x", ".hidden", "a\\b"}) ASSERT_EQ(queue_download(name), 0);
    drain();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(requests_for("/cp/textures.php"), 0);
    EXPECT_EQ(requests_for("/cp/items.php"), 0);
    EXPECT_NE(errors.find("refused user name '../bob'"), std::string::npos);
}

TEST_F(DownloadThread, The129thRequestIsDroppedAndStopEndsAHangingTransfer)
{
    start();
    ASSERT_EQ(queue_download((base() + "/fail/hang/files/x custom/h/x.dat 1").c_str()), 0);
    // The hanging request must have left the queue before it is filled. If it still held a place,
    // only 127 names would fit and user127 would be turned away.
    ASSERT_TRUE(wait_until([this] { return requests_for("/fail/hang/files/x") == 1; }));
    // The thread is inside the transfer: the queue fills up.
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(queue_download(("user" + std::to_string(i)).c_str()), 0) << i;
    testing::internal::CaptureStderr();
    EXPECT_EQ(queue_download("user128"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "queue full\n");
    const auto entries = download_queue_entries();
    EXPECT_EQ(entries.size(), 128u);
    // A full queue turns away the newcomer and keeps the oldest: user0 to user127 stay, user128 is
    // missing.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "user0"), entries.end());
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "user128"), entries.end());

    testing::internal::CaptureStderr();
    stop();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(download_running.load(), -1) << "the thread left its loop by itself";
    EXPECT_EQ(errors.find("did not end"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("has not ended"), std::string::npos) << errors;
    EXPECT_TRUE(download_queue_entries().empty()) << "the requests left are dropped";
    EXPECT_FALSE(exists("custom/h/x.dat"));
    // Stopping dropped the 128 waiting names without starting on one of them.
    EXPECT_EQ(requests_for("/cp/textures.php"), 0);
}

TEST_F(DownloadThread, AnIdleThreadMakesNoRequestsAndStopsAtOnce)
{
    start();
    // Counted after start(), so the updater's requests are already included.
    const std::size_t before = transcript().size();
    // Long enough for several turns of the idle loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(transcript().size(), before);
    testing::internal::CaptureStderr();
    stop();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(download_running.load(), -1);
}

TEST_F(DownloadThread, WithoutAutoupdateNothingIsQueuedAndNoUpdateRuns)
{
    option_table[OPT_AUTOUPDATE].value = 0;
    EXPECT_EQ(queue_download("bob"), 1);
    EXPECT_EQ(queue_flame_download(), 1);
    EXPECT_TRUE(download_queue_entries().empty());
    // Started directly, because start() waits for an updater log line that doesn't come with the
    // option off. started_ is then set by hand so that TearDown stops the thread.
    ASSERT_EQ(start_download_daemon(thread_, web_hosts, ""), 0);
    started_ = true;
    // Something that must not happen can't be waited for, so the thread gets a fixed time in which
    // it could have made a request.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(transcript().empty());
    EXPECT_FALSE(exists("autoupdate.log"));
}

TEST(DownloadQueue, StoppingWithoutAThreadLeavesNothingBehind)
{
    zk_fork never_started;
    testing::internal::CaptureStderr();
    stop_download_demon(never_started);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(download_running.load(), -1);
}

TEST(DownloadQueue, EmptyAndOverlongRequestsQueueNothing)
{
    // With the option off, queueing returns 1 for any request, and the refusals below would pass
    // for the wrong reason.
    option_table[OPT_AUTOUPDATE].value = 1;
    download_queue.clear();
    EXPECT_EQ(queue_download(""), 1);
    EXPECT_EQ(queue_download(" \t\r\n"), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(queue_download(std::string(256, 'x').c_str()), 1);
    // Only ends the capture; the text printed for the overlong request is not checked.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(download_queue_entries().empty());
    EXPECT_EQ(queue_download("  bob \r\n"), 0);
    ASSERT_EQ(download_queue_entries().size(), 1u);
    EXPECT_EQ(download_queue_entries()[0], "bob");
    download_queue.clear();
    // A user's name queues without its clan tag, in lower case.
    EXPECT_EQ(queue_user_download("[Tag]BoB"), 0);
    // Nothing follows the tag here, so the whole name is kept, in lower case.
    EXPECT_EQ(queue_user_download("[Tag]"), 0);
    EXPECT_EQ(download_queue_entries(), (std::vector<std::string>{"bob", "[tag]"}));
    download_queue.clear();
}

struct ServerRequestCase {
    const char* request;
    int result;
};

// Unlike queue_download, queue_server_download checks the target and the user name before
// queueing, so a refusal shows in its result with no thread running. It is also stricter:
// data/flames.dat is refused here, though the thread accepts it as a target.
TEST(DownloadQueue, ServerRequestsTargetOnlyCustomFolders)
{
    option_table[OPT_AUTOUPDATE].value = 1;
    const ServerRequestCase cases[] = {
        {"http://h/x.tga custom/bob/x.tga 0", 0},
        {"https://h/x.dat custom/bob/item.dat 1", 0},
        {"bob", 0},
        {"http://h/f data/flames.dat 1", 1},
        {"http://h/s data/script/startup.lua 1", 1},
        {"http://h/p profile.zks 1", 1},
        {"http://h/x.tga custom/bob/x.tga", 1},
        {"file:///etc/passwd custom/bob/http://x.tga 1", 1},
        {"../bob", 1},
    };
    for (const auto& row : cases) {
        // Emptied for each row, so that the size below is 1 or 0 for this request alone.
        download_queue.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(queue_server_download(row.request), row.result) << row.request;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(download_queue_entries().size(), row.result == 0 ? 1u : 0u) << row.request;
        if (row.result != 0) {
            EXPECT_NE(errors.find("refused"), std::string::npos) << row.request;
        }
    }
    download_queue.clear();
}

}  // namespace
