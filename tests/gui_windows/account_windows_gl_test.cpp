// The Login and Register windows in the GUI manager on a real GL context (Mesa under Xvfb), with the
// program's real wiring and the loopback web stand-in (tools/web_standin.py) as the login and forum
// hosts: the user types into the windows and clicks their buttons through the event pump; what the
// stand-in received (its transcript), the account, the login file and the pixels of the password field
// are read back.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../online_web/web_fixture.h"
#include "gui/actions/action_table.h"
#include "gui/chat/chat_print.h"
#include "gui/manager/gui_manager.h"
#include "gui/windows/login_window.h"
#include "gui/windows/main_menu.h"
#include "gui/windows/register_window.h"
#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "online/server_session.h"
#include "online/web/login_file.h"
#include "online/web/web_hosts.h"
#include "online/web/web_login.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/base/file_lists.h"
#include "shell/base/program_options.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/shell_open.h"
#include "shell/platform/video_mode.h"
#include "wired_screen.h"

namespace fs = std::filesystem;

namespace {

// The size of the real window. The panel's expected corner is worked out from it, and
// bright_pixels uses kTall to turn rows upside down, so it has to match what start_wired_screen
// opened.
constexpr int kWide = 800, kTall = 600;

// One GL window and the program's wiring for the whole suite; every case gets a fresh GUI manager, a
// fresh folder (the login file and the key live there) and its own stand-in.
class AccountWindows : public ::testing::Test {
protected:
    // Stays false when the window could not be opened. SetUp then skips the case, and TearDown and
    // TearDownTestSuite leave alone what was not started.
    static inline bool ready = false;
    static inline AppCallbacks callbacks{};
    static inline fs::path home;
    static inline fs::path data;  // the suite's folder between the cases

    // The folder is entered before the screen starts, because the program finds its data through
    // the relative path "data", here a link to the game's own folder. start_wired_screen returns
    // null on success.
    static void SetUpTestSuite()
    {
        home = fs::current_path();
        data = fs::path(ZK_TEST_OUTPUT_DIR) / "account_windows_data";
        fs::remove_all(data);
        fs::create_directories(data);
        fs::create_directory_symlink(fs::path(ZK_GAME_DIR) / "data", data / "data");
        fs::current_path(data);
        ready = start_wired_screen(callbacks, kWide, kTall) == nullptr;
    }

    static void TearDownTestSuite()
    {
        if (ready) stop_wired_screen();
        fs::current_path(home);
        ready = false;
    }

    void SetUp() override
    {
        // GoogleTest still calls TearDown after a skip in SetUp, so TearDown checks the same flag.
        if (!ready) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::path(ZK_TEST_OUTPUT_DIR) / "account_windows" / name;
        fs::remove_all(folder);
        fs::create_directories(folder / "site");
        fs::create_directory_symlink(fs::path(ZK_GAME_DIR) / "data", folder / "data");
        fs::current_path(folder);
        // Settings are looked up under the case's folder instead of the user's real configuration
        // folder.
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        write_file("site/users.txt", "bob hunter22\n");
        ASSERT_EQ(stand_in.start((folder / "site").string(), (folder / "transcript.jsonl").string()), 0);
        web_hosts = WebHosts{};
        web_hosts.login = web_hosts.forum = "127.0.0.1:" + std::to_string(stand_in.port);
        web_hosts.web_site = "www.example.test";
        ServerSession& s = server_session();
        // A zero in the first byte makes each of these C strings empty; the bytes behind it stay.
        for (char* text : {s.account_name, s.account_password, s.login_name, s.login_password}) text[0] = '\0';
        clear_logged_in();
        get_client_state()->game_type = 0;
        chat_clear_all();
        current_action = 0;
        game_view_on();
        ASSERT_EQ(create_gui_manager(), 0);
        // glGetError hands out one recorded error at a time, so the loop runs until none is left
        // and a case begins without errors from the setup.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        if (!ready) return;
        delete_gui_manager();
        current_action = 0;
        stand_in.stop();
        web_hosts = WebHosts{};
        clear_logged_in();
        unsetenv("XDG_CONFIG_HOME");
        // Back to the suite's folder, so that the process does not stay inside a case's folder,
        // which the next run removes.
        fs::current_path(data);
    }

    // Looked up through gui_manager on each call. One case deletes the manager and makes another,
    // and a reference kept across that would dangle.
    Login& login() { return *gui_manager->login; }
    Register& registration() { return *gui_manager->register_window; }

    void frame()
    {
        // The grey background is about 127 in each channel, well below the 200 that bright_pixels
        // asks for, so only what the windows draw can count.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The guard lives to the end of the function, so these callbacks are the ones in use while
        // the manager runs its logic and draws.
        const AppCallbacksInUse in_use(&callbacks);
        gui_manager->logicAndDraw();
        glFinish();
    }

    void send(SDL_Event e) { dispatch_event(e, &callbacks); }

    // Moves the pointer to the middle of the widget, then presses and releases there. A widget at
    // x = 100 that is 20 wide is hit at 110. The position is read at the time of the call, so the
    // widget must already be laid out and shown.
    void click(const gcn::Widget& widget)
    {
        int x = 0, y = 0;
        widget.getAbsolutePosition(x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x + widget.getWidth() / 2);
        e.motion.y = static_cast<Uint16>(y + widget.getHeight() / 2);
        send(e);
        for (Uint8 type : {Uint8(SDL_MOUSEBUTTONDOWN), Uint8(SDL_MOUSEBUTTONUP)}) {
            SDL_Event b{};
            b.type = type;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            b.button.x = e.motion.x;
            b.button.y = e.motion.y;
            send(b);
        }
        // The events wait in the input queue until the GUI's logic runs, so the effect of a click
        // can be checked only after this frame.
        frame();
    }

    // Typed key by key into the focused widget (lower-case letters and digits).
    void type(const std::string& text)
    {
        for (char c : text) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            // In SDL the key codes of lower-case letters and digits equal their ASCII codes, so
            // the cast is enough. Capital letters have no key code of their own and would need a
            // modifier.
            e.key.keysym.sym = static_cast<SDLKey>(c);
            e.key.keysym.unicode = static_cast<Uint16>(c);
            send(e);
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            // SDL 1.2 fills in the character only for a key press, so the release carries none.
            e.key.keysym.unicode = 0;
            send(e);
        }
        frame();
    }

    // Bright (white ink) pixels inside a widget.
    static int bright_pixels(const gcn::Widget& widget)
    {
        int x = 0, y = 0;
        widget.getAbsolutePosition(x, y);
        const int w = widget.getWidth(), h = widget.getHeight();
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3));
        glReadBuffer(GL_BACK);
        // Rows must be packed without padding to fit the buffer. With the default alignment of 4,
        // a width of 50 would take 152 bytes a row instead of 150, and the read would run past the
        // end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // OpenGL counts rows from the bottom, the GUI from the top: a widget at y = 300 that is 20
        // high starts at row 600 - 300 - 20 = 280.
        glReadPixels(x, kTall - y - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int n = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3) n += rgb[i] > 200 && rgb[i + 1] > 200 && rgb[i + 2] > 200;
        return n;
    }

    // The requests the stand-in received for a path.
    std::vector<std::string> requests(const std::string& path) const
    {
        std::vector<std::string> found;
        std::string all = read_file((folder / "transcript.jsonl").string());
        for (std::size_t start = 0; start < all.size();) {
            std::size_t end = all.find('\n', start);
            // A last line without a line break still counts as a line.
            if (end == std::string::npos) end = all.size();
            const std::string line = all.substr(start, end - start);
            if (line.find("\"path\": \"" + path + "\"") != std::string::npos) found.push_back(line);
            start = end + 1;
        }
        return found;
    }

    // A failed ASSERT in a helper leaves only the helper; the calling case runs on.
    void open_login()
    {
        runAction(28);
        frame();
        ASSERT_TRUE(login().isShown());
    }

    // Typing adds to what a field already holds, so this suits empty fields. Calling it twice
    // would join the two texts.
    void fill_login(const std::string& user, const std::string& password)
    {
        click(login().user_field);
        type(user);
        click(login().password_field);
        type(password);
    }

    fs::path folder;
    WebStandIn stand_in;
};

TEST_F(AccountWindows, TheLoginWindowLogsInAgainstTheWebHostAndGoesOnToTheMainMenu)
{
    open_login();
    int x = 0, y = 0;
    login().panel.getAbsolutePosition(x, y);
    // The corner is 400 - 175 = 225 across and 300 - 225 = 75 down, which centres a panel of 350
    // by 450.
    EXPECT_EQ(x, kWide / 2 - 175);
    EXPECT_EQ(y, kTall / 2 - 225);
    EXPECT_FALSE(login().remember.isSelected()) << "Remember me starts unticked";
    fill_login("bob", "hunter22");
    EXPECT_EQ(login().user_field.getText(), "bob");
    EXPECT_EQ(login().password_field.getText(), "hunter22");
    click(login().login_button);

    const std::vector<std::string> asked = requests("/cp/login.php");
    ASSERT_EQ(asked.size(), 1u);
    // The request carries the MD5 of the password; the next check makes sure the typed text
    // appears nowhere in it.
    EXPECT_NE(asked[0].find("username=bob&md5password=" + md5_of("hunter22")), std::string::npos) << asked[0];
    EXPECT_EQ(asked[0].find("hunter22"), std::string::npos) << "the password itself was sent";
    EXPECT_EQ(is_logged_in(), 1);
    EXPECT_STREQ(server_session().account_name, "bob");
    EXPECT_STREQ(server_session().account_password, "hunter22");
    EXPECT_FALSE(login().isShown());
    EXPECT_TRUE(gui_manager->main_menu->isShown());
    EXPECT_EQ(current_action, 15);
    EXPECT_FALSE(fs::exists(folder / "zk_login.dat")) << "nothing is remembered unless asked";
}

TEST_F(AccountWindows, ARefusedLoginShowsTheRepliesTextAndKeepsBothFields)
{
    open_login();
    click(login().login_button);
    EXPECT_EQ(login().status.getCaption(), "username is empty");
    // An empty name is turned down in the window itself, before a request is made.
    EXPECT_TRUE(requests("/cp/login.php").empty());

    fill_login("bob", "wrong");
    click(login().login_button);
    EXPECT_EQ(login().status.getCaption(), "FAIL");
    // One request in total: the empty attempt before it added none.
    EXPECT_EQ(requests("/cp/login.php").size(), 1u);
    EXPECT_EQ(is_logged_in(), 0);
    EXPECT_STREQ(server_session().account_name, "");
    EXPECT_TRUE(login().isShown());
    EXPECT_EQ(login().user_field.getText(), "bob");
    EXPECT_EQ(login().password_field.getText(), "wrong");

    // A reply in the wire code page (any bytes) is shown as its characters.
    write_file((folder / "site" / "login_reply").string(), "caf\xe9 \xff");
    // The fields were kept after the refusal, so the login can be pressed again without typing.
    // The bytes e9 and ff come out as the UTF-8 pairs c3 a9 and c3 bf.
    click(login().login_button);
    EXPECT_EQ(login().status.getCaption(), "caf\xc3\xa9 \xc3\xbf") << login().status.getCaption();
    EXPECT_EQ(is_logged_in(), 0);

    // The stand-in gone: the connection's error is the status, still nothing logged in.
    stand_in.stop();
    click(login().login_button);
    // rfind with position 0 tests the beginning of the text alone, because the words after "error
    // : " depend on the system.
    EXPECT_EQ(login().status.getCaption().rfind("error : ", 0), 0u) << login().status.getCaption();
    EXPECT_EQ(is_logged_in(), 0);
}

// Ticking the box swaps the field's font between masked_font and small_font, while the text in the
// field stays what was typed. The pixel counts prove that the swap reaches the screen.
TEST_F(AccountWindows, ThePasswordIsAsterisksUnlessShowIsTicked)
{
    open_login();
    fill_login("bob", "hunter22");
    // The focus leaves the field (no caret in the pixels), as it does for every look below.
    click(login().remember);
    const int masked = bright_pixels(login().password_field);
    EXPECT_GT(masked, 0);
    EXPECT_EQ(login().password_field.getFont(), &login().masked_font);
    click(login().show_password);
    EXPECT_TRUE(login().show_password.isSelected());
    EXPECT_EQ(login().password_field.getFont(), &login().small_font);
    frame();
    const int shown = bright_pixels(login().password_field);
    EXPECT_GT(shown, 0);
    EXPECT_NE(shown, masked) << "the letters look like the asterisks";
    click(login().show_password);
    EXPECT_EQ(login().password_field.getFont(), &login().masked_font);
    frame();
    // The same text in the same font without a caret gives the same count again, so equality can
    // be asked for here and not just a rough match.
    EXPECT_EQ(bright_pixels(login().password_field), masked);
    // Register masks its password field too.
    runAction(29);
    frame();
    ASSERT_TRUE(registration().isShown());
    EXPECT_FALSE(login().isShown());
    EXPECT_EQ(registration().password_field.getFont(), &registration().masked_font);
}

TEST_F(AccountWindows, RememberMeKeepsTheLoginProtectedAndTheNextOpeningFillsBothFields)
{
    open_login();
    fill_login("bob", "hunter22");
    click(login().remember);
    ASSERT_TRUE(login().remember.isSelected());
    click(login().login_button);
    ASSERT_EQ(is_logged_in(), 1);
    const std::string stored = read_file((folder / "zk_login.dat").string());
    // The text is searched in its two-byte form, a zero after each letter. The length 12 has to be
    // given, since a std::string made from the bare literal would end at the first zero.
    EXPECT_EQ(stored.find(std::string("h\0u\0n\0t\0e\0r\0", 12)), std::string::npos);
    // The literal is split before the 1, because \0 followed by 1 would be read as the single
    // octal escape \01.
    EXPECT_NE(stored.find(std::string("Z\0K\0P\0" "1\0:\0", 10)), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((folder / "zk_login.dat").c_str(), &st), 0);
    // The mask removes the file type bits. What is left lets the owner read and write and gives
    // the others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A later start: logged out, the window opens with the remembered login and counts as logged in.
    clear_logged_in();
    delete_gui_manager();
    // The new manager has empty windows, so the text found in the fields below can only come from
    // the saved file.
    ASSERT_EQ(create_gui_manager(), 0);
    current_action = 15;
    runAction(28);
    frame();
    EXPECT_EQ(login().user_field.getText(), "bob");
    EXPECT_EQ(login().password_field.getText(), "hunter22");
    // Opening the window with a saved login is enough to count as logged in; no button was
    // clicked.
    EXPECT_EQ(is_logged_in(), 1);
}

TEST_F(AccountWindows, RegisterChecksTheFieldsThenCreatesTheAccountLogsInAndRemembersIt)
{
    open_login();
    click(login().register_button);
    ASSERT_TRUE(registration().isShown());
    click(registration().user_field);
    type("ab");
    click(registration().create_button);
        // Broken at the first blank after 30 characters.
    EXPECT_EQ(registration().message.getText(), "Your username is lesser than 3\ncharacters!");
    EXPECT_TRUE(requests("/gen_account.php").empty());

    click(registration().user_field);
    // The click did not clear the field, so the third letter makes the name "abc", just long
    // enough to be accepted.
    type("c");  // "abc"
    click(registration().password_field);
    type("secret99");
    click(registration().email_field);
    type("abc");
    click(registration().create_button);
    const std::vector<std::string> asked = requests("/gen_account.php");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("username=abc&email=abc&password=secret99"), std::string::npos) << asked[0];
    EXPECT_EQ(is_logged_in(), 1);
    EXPECT_STREQ(server_session().account_name, "abc");
    EXPECT_FALSE(registration().isShown());
    char name[256] = "", password[256] = "";
    // The saved login is read from the case's folder. It exists although this case ticked no box
    // to remember it: creating the account saves it.
    ASSERT_EQ(load_saved_login(name, sizeof name, password, sizeof password), 0);
    EXPECT_STREQ(name, "abc");
    EXPECT_STREQ(password, "secret99");
}

// The launcher is a plain function pointer and cannot carry state, so the recorder writes to this
// shared list and a case clears it before use.
std::vector<std::string> opened_pages;
int record_page(const char* target)
{
    opened_pages.emplace_back(target);
    return 0;
}

TEST_F(AccountWindows, RemindMeOpensTheForumHostsLostPasswordPage)
{
    // The launcher is global, so the real one is kept here and put back at the end of the case.
    int (*launcher)(const char*) = shell_open_launcher;
    shell_open_launcher = record_page;
    opened_pages.clear();
    open_login();
    click(login().remind_button);
    EXPECT_EQ(opened_pages, std::vector<std::string>{"http://" + web_hosts.forum + "/login.php?do=lostpw"});
    web_hosts.forum.clear();
    click(login().remind_button);
    // Still one page: without a forum host the second click opens nothing and explains itself in
    // the status line.
    EXPECT_EQ(opened_pages.size(), 1u);
    EXPECT_EQ(login().status.getCaption(), "no forum host is configured");
    shell_open_launcher = launcher;
}

// Action 1 asks for multiplayer, but the current action ends as 28: while logged out the request
// is turned into the login window. Cancel goes to 0, the game, and not back to the menu 15 it came
// from.
TEST_F(AccountWindows, MultiPlayerOpensTheLoginWhileLoggedOutAndCancelGoesBackToTheGame)
{
    current_action = 15;
    runAction(1);
    frame();
    EXPECT_TRUE(login().isShown());
    EXPECT_EQ(current_action, 28);
    click(login().cancel_button);
    EXPECT_FALSE(login().isShown());
    EXPECT_EQ(current_action, 0);
    EXPECT_TRUE(requests("/cp/login.php").empty());
}

TEST_F(AccountWindows, WithoutALoginHostTheStartOpensTheMainMenuAndMultiPlayerSaysWhy)
{
    // The hosts are cleared after the manager was made, so this works only because they are read
    // when they are used.
    web_hosts = WebHosts{};
    runAction(28);
    frame();
    EXPECT_FALSE(login().isShown());
    EXPECT_TRUE(gui_manager->main_menu->isShown());
    current_action = 0;
    runAction(1);
    frame();
    // Action 28 by itself skipped the login window, yet asking for multiplayer opens it even
    // without a host, so that the status line can give the reason.
    ASSERT_TRUE(login().isShown());
    fill_login("bob", "hunter22");
    click(login().login_button);
    EXPECT_EQ(login().status.getCaption(), "error : no login host is configured");
    EXPECT_EQ(is_logged_in(), 0);
    EXPECT_TRUE(requests("/cp/login.php").empty());
}

TEST_F(AccountWindows, InAServerMatchTheLoginGoesToTheGameServerAndBackToTheGame)
{
    get_client_state()->game_type = 1;
    current_action = 15;
    runAction(28);
    frame();
    ASSERT_TRUE(login().isShown());
    fill_login("bob", "anything");
    click(login().login_button);
    EXPECT_TRUE(requests("/cp/login.php").empty()) << "the web login was asked in a server match";
    EXPECT_STREQ(server_session().login_name, "bob");
    EXPECT_STREQ(server_session().account_name, "bob");
    EXPECT_EQ(is_logged_in(), 1);
    EXPECT_FALSE(login().isShown());
    EXPECT_EQ(current_action, 0);
    get_client_state()->game_type = 0;
}

}  // namespace
