// The web-service rows of the console: download queues a user's customisation files (only while downloads
// are on, and only a usable name), rememberme keeps the account in the login file in its protected form
// only, forgetme empties that file and logs out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/chat/chat_print.h"
#include "gui/console/console_dispatch.h"
#include "gui_fixture.h"
#include "online/server_session.h"
#include "online/web/download_queue.h"
#include "online/web/login_file.h"
#include "online/web/web_login.h"
#include "shell/base/program_options.h"

namespace {

// The account, the logged-in state, the download queue and the option table outlive a case, so
// they are reset both before and after it. The configuration folder is moved into the case's own
// folder, which keeps the login key away from the user's real one.
class ConsoleWeb : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Has to follow GuiTest::SetUp, which fills in folder; before that the path would be just
        // "/config".
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        clear_account();
        clear_logged_in();
        empty_queue();
        // Kept because the download cases overwrite the option in the shared table; TearDown puts
        // it back.
        saved_autoupdate = option_table[OPT_AUTOUPDATE].value;
    }
    void TearDown() override
    {
        option_table[OPT_AUTOUPDATE].value = saved_autoupdate;
        empty_queue();
        clear_account();
        clear_logged_in();
        unsetenv("XDG_CONFIG_HOME");
        // The base goes last, since it leaves and deletes the folder that the configuration path
        // pointed into.
        GuiTest::TearDown();
    }
    static void clear_account()
    {
        ServerSession& s = server_session();
        // The list holds pointers to the session's own buffers, so the terminator written through
        // each one empties the real text.
        for (char* text : {s.account_name, s.account_password, s.login_name, s.login_password}) text[0] = '\0';
    }
    static void empty_queue()
    {
        // The queue is guarded by download_mutex, so it is cleared only while the lock is held.
        download_mutex.lock();
        download_queue.clear();
        download_mutex.unlock();
    }
    static int run(const std::string& line) { return run_console_command_utf8(line.c_str(), ConsoleOrigin::user); }
    // The password's bytes as the login file would hold them in the clear (UTF-16LE).
    static std::string utf16le(const std::string& ascii)
    {
        std::string out;
        // Right for ASCII only, where the high byte of a unit is zero: "bob" becomes the six bytes
        // b 0 o 0 b 0.
        for (char c : ascii) {
            out.push_back(c);
            out.push_back('\0');
        }
        return out;
    }
    static unsigned mode_of(const char* path)
    {
        struct stat st {};
        // Only the permission bits are kept. A missing file gives 0, so a comparison with 0600
        // fails for it as well.
        return stat(path, &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
    }
    int saved_autoupdate = 0;
};

struct DownloadCase {
    const char* line;
    int autoupdate;
    std::vector<std::string> chat;
    std::vector<std::string> queued;
};

TEST_F(ConsoleWeb, DownloadQueuesTheLowerCasedNameWithoutItsClanTagOnlyWhileDownloadsAreOn)
{
    // In the first case "[Clan]Bob" loses its tag and its capital and is queued as "bob", while
    // the chat line repeats the name as typed.
    const DownloadCase cases[] = {
        {"download [Clan]Bob", 1, {"downloading customs for [Clan]Bob"}, {"bob"}},
        {"dl ann", 1, {"downloading customs for ann"}, {"ann"}},
        {"download [Clan]Bob", 0, {"downloading customs for [Clan]Bob", "the download was not queued"}, {}},
        // A name that would climb out of the customisation folder, or hide in it, is never queued.
        {"download ../../etc", 1, {"downloading customs for ../../etc", "the download was not queued"}, {}},
        {"download .hidden", 1, {"downloading customs for .hidden", "the download was not queued"}, {}},
    };
    for (const DownloadCase& c : cases) {
        // Emptied per case, or the "bob" of the first case would still be queued when "ann" is
        // checked.
        empty_queue();
        chat_clear_all();
        option_table[OPT_AUTOUPDATE].value = c.autoupdate;
        // A download that is not queued still counts as run; the second chat line is what tells
        // the user.
        EXPECT_EQ(run(c.line), CONSOLE_RAN) << c.line;
        EXPECT_EQ(tab_lines(0), c.chat) << c.line;
        EXPECT_EQ(download_queue_entries(), c.queued) << c.line;
    }
}

TEST_F(ConsoleWeb, RemembermeStoresTheLoginProtectedWithModeSixHundred)
{
    ServerSession& s = server_session();
    std::strcpy(s.login_name, "bob");
    std::strcpy(s.login_password, "hunter22");
    // A different account name beforehand shows that a complete login replaces the account and
    // does not merely fill a gap.
    std::strcpy(s.account_name, "older");
    EXPECT_EQ(run("rememberme"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), std::vector<std::string>{"Your account is remembered!"});
    // The login name and password became the account's.
    EXPECT_STREQ(s.account_name, "bob");
    EXPECT_STREQ(s.account_password, "hunter22");
    EXPECT_EQ(is_logged_in(), 1);
    // The file is read as raw bytes with its zeros kept, so the UTF-16 searches below can match.
    const std::string bytes = read_file("zk_login.dat");
    EXPECT_NE(bytes.find(utf16le("user bob")), std::string::npos);
    EXPECT_NE(bytes.find(utf16le("pass ZKP1:")), std::string::npos);
    EXPECT_EQ(bytes.find(utf16le("hunter22")), std::string::npos) << "the password is stored in the clear";
    // Searched for as plain single bytes too, since the UTF-16 search alone would miss that form.
    EXPECT_EQ(bytes.find("hunter22"), std::string::npos);
    EXPECT_EQ(mode_of("zk_login.dat"), 0600u);
    // The relative path works because the case runs inside folder, where XDG_CONFIG_HOME also
    // points.
    EXPECT_EQ(mode_of("config/zelkadon/login.key"), 0600u);
    char name[256], password[256];
    // Reading the file back shows that the protected password can be recovered, not just that it
    // is hidden.
    ASSERT_EQ(load_saved_login(name, sizeof name, password, sizeof password), 0);
    EXPECT_STREQ(name, "bob");
    EXPECT_STREQ(password, "hunter22");
}

TEST_F(ConsoleWeb, RemembermeWithoutALoginKeepsTheAccountAndWithoutAnAccountStoresNothing)
{
    ServerSession& s = server_session();
    std::strcpy(s.login_name, "bob");  // a login name without its password does not count
    std::strcpy(s.account_name, "ann");
    std::strcpy(s.account_password, "pw");
    EXPECT_EQ(run("rm"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), std::vector<std::string>{"Your account is remembered!"});
    char name[256], password[256];
    ASSERT_EQ(load_saved_login(name, sizeof name, password, sizeof password), 0);
    // "ann" and not "bob": the incomplete login left the account as it was, and the account is
    // what got stored.
    EXPECT_STREQ(name, "ann");

    clear_account();
    clear_logged_in();
    // The first half wrote this file, so it has to go before the check that nothing is stored.
    std::remove("zk_login.dat");
    chat_clear_all();
    EXPECT_EQ(run("rememberme"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), std::vector<std::string>{"There is no account to remember"});
    EXPECT_FALSE(file_exists_here("zk_login.dat"));
    EXPECT_EQ(is_logged_in(), 0);
}

TEST_F(ConsoleWeb, ForgetmeEmptiesTheLoginFileAndLogsOut)
{
    ServerSession& s = server_session();
    std::strcpy(s.account_name, "bob");
    std::strcpy(s.account_password, "hunter22");
    // No login name is set here, so the account itself is remembered; without that file and the
    // logged-in state the checks below would prove nothing.
    ASSERT_EQ(run("rememberme"), CONSOLE_RAN);
    ASSERT_EQ(is_logged_in(), 1);
    chat_clear_all();
    EXPECT_EQ(run("forgetme"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), std::vector<std::string>{"Your account is forgotten!"});
    EXPECT_EQ(is_logged_in(), 0);
    EXPECT_STREQ(s.account_name, "");
    EXPECT_STREQ(s.account_password, "");
    EXPECT_TRUE(file_exists_here("zk_login.dat"));
    // read_file answers "(missing)" for an absent file, so an empty result means the file is there
    // with nothing in it.
    EXPECT_EQ(read_file("zk_login.dat"), "");
    EXPECT_EQ(mode_of("zk_login.dat"), 0600u);
    char name[256] = "", password[256] = "";
    // An empty login file makes loading report 1, where a stored login gives 0.
    EXPECT_EQ(load_saved_login(name, sizeof name, password, sizeof password), 1);
}

}  // namespace
