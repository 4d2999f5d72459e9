// The built program against the loopback web stand-in (tools/web_standin.py), from a copy of its folder
// whose "online.cfg" names the stand-in as the login, forum and content host. The first run opens at the
// Login window (no login remembered yet): the user is clicked and typed into it, "Remember me" ticked and
// "login" clicked. The second run finds the remembered login, opens at the main menu and fetches the user's
// customisation files on the download thread, whose completion text reaches the chat.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../online_web/web_fixture.h"

namespace fs = std::filesystem;

namespace {

// The Login panel in the program's 960 x 540 window: centred, 350 x 450, so its corner is at (305, 45).
constexpr int kPanelX = 305, kPanelY = 45;

std::string at(int x, int y) { return "click " + std::to_string(kPanelX + x) + " " + std::to_string(kPanelY + y); }

// Runs the copy once (the chat's lines among its output); its exit status, -1 when it did not exit.
int run_copy(const fs::path& copy, const std::string& environment, std::string& printed)
{
    const std::string command = "cd '" + copy.string() + "' && XDG_CONFIG_HOME='" + (copy / "config").string() +
                                "' " + environment +
                                " ZK_TRACE_CHAT=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 "
                                "./zelkadon 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return -1;
    printed.clear();
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
    const int status = pclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(WebLoginProgram, TheLoginWindowLogsInAndTheNextStartUsesTheRememberedLogin)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    const fs::path scratch = fs::path(ZK_TEST_OUTPUT_DIR) / "web_login_program";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "site" / "textures");
    write_file((scratch / "site" / "users.txt").string(), "bob hunter22\n");
    write_file((scratch / "site" / "items" / "bob.dat").string(), "# bob's items\n");
    write_file((scratch / "site" / "textures" / "bob.txt").string(), "# nothing but the item file\n");
    const fs::path transcript = scratch / "transcript.jsonl";
    WebStandIn stand_in;
    ASSERT_EQ(stand_in.start((scratch / "site").string(), transcript.string()), 0);
    const std::string host = "127.0.0.1:" + std::to_string(stand_in.port);

    const fs::path copy = scratch / "program";
    fs::copy(ZK_GAME_DIR, copy, fs::copy_options::recursive);
    fs::remove(copy / "default.cfg");
    fs::remove(copy / "zk_login.dat");
    std::ofstream(copy / "online.cfg") << "login_host \"" << host << "\"\nforum_host \"" << host
                                       << "\"\ncontent_host \"" << host << "\"\n";

    // The user field, the password field, "Remember me", then "login"; the window closes at frame 150.
    const std::string input = "20:" + at(60, 197) + ";25:type bob;30:" + at(60, 287) + ";35:type hunter22;40:" +
                              at(46, 340) + ";45:" + at(260, 385);
    std::string printed;
    EXPECT_EQ(run_copy(copy, "ZK_DEMO_INPUT='" + input + "' ZK_DEMO_KEYS='150:quit'", printed), 0) << printed;
    std::string requests = read_file(transcript.string());
    EXPECT_EQ(count_of(requests, "\"path\": \"/cp/login.php\""), 1) << requests;
    EXPECT_NE(requests.find("username=bob&md5password=" + md5_of("hunter22")), std::string::npos) << requests;
    EXPECT_EQ(requests.find("hunter22"), std::string::npos) << "the password went out in the clear";
    EXPECT_EQ(printed.find("hunter22"), std::string::npos) << printed;
    // The updater ran once, at the start, because a content host is configured.
    EXPECT_EQ(count_of(requests, "\"path\": \"/cp/ver_updates.php\""), 1) << requests;

    // Remembered: protected, mode 0600, no password in it.
    const std::string stored = read_file((copy / "zk_login.dat").string());
    ASSERT_NE(stored, "(missing)") << printed;
    EXPECT_EQ(stored.find(std::string("h\0u\0n\0t\0e\0r\0", 12)), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((copy / "zk_login.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next start logs in from the file, asks for bob's customisation files and says when they are in.
    // A demo input it cannot read is named and changes nothing.
    EXPECT_EQ(run_copy(copy, "ZK_DEMO_INPUT='5:drag 1 2' ZK_DEMO_KEYS='240:quit'", printed), 0) << printed;
    EXPECT_NE(printed.find("read_demo_keys: cannot read \"5:drag 1 2\""), std::string::npos) << printed;
    requests = read_file(transcript.string());
    EXPECT_EQ(count_of(requests, "\"path\": \"/cp/login.php\""), 1) << "the remembered login asks no one";
    EXPECT_EQ(count_of(requests, "\"path\": \"/cp/textures.php\""), 1) << requests;
    EXPECT_EQ(count_of(requests, "\"path\": \"/cp/items.php\""), 1) << requests;
    EXPECT_NE(printed.find("download of bob complete"), std::string::npos) << printed;
    EXPECT_EQ(read_file((copy / "custom" / "bob" / "item.dat").string()), "# bob's items\n");
}
