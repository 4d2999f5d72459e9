// The real program from a copy of its folder: a local match played to its autosave by key taps that
// ZK_DEMO_KEYS pushes, a run without an audio device that keeps the volume setting, and a mod named on the
// command line that the first match is played in.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "match/turn/new_match.h"
#include "match/world/env_objects.h"
#include "match/world/match_rules.h"
#include "shell/base/command_line.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/entry/top_level_objects.h"
#include "shell/platform/app_callbacks.h"
#include "program_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Runs the copy with the given environment and arguments; what it printed (the chat's lines as
// "chat: <line>"), and its exit status.
int run_program(const fs::path& copy, const std::string& environment, std::string& printed,
                const std::string& arguments = "")
{
    const std::string command = "cd '" + copy.string() + "' && " + environment +
                                " ZK_TRACE_CHAT=1 ASAN_OPTIONS=detect_leaks=0 timeout 240 ./zelkadon " + arguments +
                                " 2>&1";
    int status = -1;
    // The display server may refuse a connection while it is busy with another client's exit.
    for (int attempt = 0; attempt < 10; ++attempt) {
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) return -1;
        printed.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
        status = pclose(out);
        if (printed.find("Couldn't open X11 display") == std::string::npos) break;
        SDL_Delay(300);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixels of a 24-bit screenshot (rows bottom-up, blue-green-red) in the chat's band, the five rows above
// 80 pixels from the bottom, that have the colour of the chat's own messages (a dark red).
int chat_coloured_pixels(const fs::path& bmp)
{
    std::ifstream in(bmp, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 54) return -1;
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
    };
    const std::size_t offset = u32(10);
    const int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || data.size() < offset + row * static_cast<std::size_t>(height)) return -1;
    int found = 0;
    for (int y = height - 80 - 18 * 5; y < height - 80; ++y) {
        const std::size_t line = offset + row * static_cast<std::size_t>(height - 1 - y);
        for (int x = 8; x < 400 && x < width; ++x) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data() + line + 3 * x);
            if (p[2] > 100 && p[1] < 80 && p[0] < 80) ++found;
        }
    }
    return found;
}

}  // namespace

TEST(GameProgram, PlaysALocalMatchToItsAutosave)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_run");
    // Escape leaves the main menu the program starts in, a screenshot at the first freeze, then space
    // every 15 frames through the whole default match (500 frames in turns of 10), a screenshot at the
    // end, and the window closed.
    std::string keys = "10:escape,20:f8";
    for (int i = 0; i < 55; ++i) (keys += ",") += std::to_string(30 + 15 * i) + ":space";
    keys += ",950:f8,1000:quit";
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='" + keys + "' SDL_AUDIODRIVER=dummy", printed), 0) << printed;
    EXPECT_NE(printed.find("No replays found in replay/"), std::string::npos) << printed;
    EXPECT_NE(printed.find("chat: Wrote screenshots/screenshot-"), std::string::npos) << printed;
    EXPECT_NE(printed.find("chat: > autosave/zelk_vs_uke"), std::string::npos) << printed;
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(copy / "screenshots")) shots += entry.path().extension() == ".bmp";
    EXPECT_GE(shots, 1);
    int saved = 0;
    for (const auto& entry : fs::directory_iterator(copy / "autosave")) saved += entry.path().extension() == ".rpl";
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(fs::exists(copy / "default.cfg")) << "the settings are written at exit";
}

TEST(GameProgram, RunWithoutAnAudioDeviceKeepsTheVolumeSetting)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_no_audio");
    {
        std::ofstream cfg(copy / "default.cfg");
        cfg << "volume \"77\"\n";
    }
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='30:quit' SDL_AUDIODRIVER=no-such-driver", printed), 0) << printed;
    EXPECT_NE(printed.find("Unable to open audio"), std::string::npos) << printed;
    std::ifstream in(copy / "default.cfg");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("volume \"77\""), std::string::npos) << saved;
}

TEST(GameProgram, UnknownDemoKeyIsNamedAndTheOthersStillPlay)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_demo_keys");
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='10:nokey,20:f8,40:quit' SDL_AUDIODRIVER=dummy", printed), 0) << printed;
    EXPECT_NE(printed.find("read_demo_keys: no key \"nokey\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("chat: Wrote screenshots/screenshot-"), std::string::npos) << "the keys after it still act";
}

// The console in the running program: a "profile.zks" runs at start and the chat is cleared after it; lines
// reach the console as the chat input sends them (ZK_DEMO_CONSOLE; game_chat_test.cpp types them into the
// chat bar), after Escape has left the main menu the program opens with. A rule changes and a new match plays by it, the answers are chat lines drawn on the screen, and
// the lines are in "history.log" at exit.
TEST(GameProgram, AConsoleLineChangesARuleAndTheAnswerIsInTheChat)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_console");
    {
        std::ofstream profile(copy / "profile.zks");
        profile << "# the profile\necho from the profile\n";
    }
    const std::string lines = "30:/set turnframes 10,20;40:/reset;50:/exportrules console_rules.zkm;"
                              "60:/echo a line in the chat";
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_CONSOLE='" + lines + "' ZK_DEMO_KEYS='10:escape,20:f8,220:f8,260:quit' "
                                "SDL_AUDIODRIVER=dummy", printed), 0) << printed;
    EXPECT_NE(printed.find("chat: from the profile\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("chat: 10,20\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("chat: Game rules exported to console_rules.zkm\n"), std::string::npos) << printed;
    std::ifstream rules(copy / "console_rules.zkm");
    const std::string exported((std::istreambuf_iterator<char>(rules)), std::istreambuf_iterator<char>());
    EXPECT_NE(exported.find("turnframes 10,20"), std::string::npos) << "the new match plays by it: " << exported;

    // The first screenshot comes before any line (the profile's were cleared), the second after them.
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(copy / "screenshots")) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 2u);
    std::sort(shots.begin(), shots.end(),
              [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
    EXPECT_EQ(chat_coloured_pixels(shots[0]), 0);
    EXPECT_GT(chat_coloured_pixels(shots[1]), 200) << "the chat lines are drawn";

    std::ifstream history(copy / "history.log");
    const std::string kept((std::istreambuf_iterator<char>(history)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "/set turnframes 10,20\n/reset\n/exportrules console_rules.zkm\n/echo a line in the chat\n");
    EXPECT_EQ(fs::status(copy / "history.log").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// -shaders 1 starts the GLSL path: its capability line queued for the game server, a screenshot with its
// POV-Ray scene beside it, and Ctrl+F7 capturing the frames into an animation file.
TEST(GameProgram, ShadersOneStartsTheGlslPathWithItsSceneExport)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_shaders");
    fs::remove(copy / "data" / "stats.dat");
    fs::remove_all(copy / "raytrace");
    {
        std::ofstream cfg(copy / "default.cfg");
        cfg << "shaders \"1\"\n";  // saved by an earlier run on the path: it stays on with -shaders 1
    }
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='20:f8,30:ctrlf7,40:ctrlf7,50:quit' SDL_AUDIODRIVER=dummy", printed,
                          "-shaders 1"),
              0)
        << printed;
    EXPECT_NE(printed.find("Fluid blood supported (level 4 of 4)"), std::string::npos) << printed;
    std::ifstream stats(copy / "data" / "stats.dat");
    const std::string line((std::istreambuf_iterator<char>(stats)), std::istreambuf_iterator<char>());
    EXPECT_EQ(line.rfind("STAT_GRF 0;ZK3.9-beta5,", 0), 0u) << line;
    EXPECT_NE(line.find(",SUCCESS\n"), std::string::npos) << line;
    EXPECT_NE(printed.find("Wrote screenshots/screenshot-"), std::string::npos) << printed;
    EXPECT_NE(printed.find(".bmp raytrace/screenshot-"), std::string::npos) << "the scene beside the picture";
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(copy / "raytrace")) scenes += entry.path().extension() == ".pov";
    EXPECT_EQ(scenes, 2) << "the screenshot's scene and the animation";
    EXPECT_NE(printed.find("Saving frames to raytrace/animation.pov. Hit ctrl-F7 to stop."), std::string::npos)
        << printed;
    // One case for every frame drawn while the capture ran, numbered from 1.
    const std::size_t wrote = printed.find("Wrote ", printed.find("Saving frames to"));
    ASSERT_NE(wrote, std::string::npos) << printed;
    const int count = std::atoi(printed.c_str() + wrote + 6);
    EXPECT_GE(count, 2) << printed;
    EXPECT_NE(printed.find("Wrote " + std::to_string(count) + " animation frames"), std::string::npos) << printed;
    std::ifstream animation(copy / "raytrace" / "animation.pov");
    const std::string frames((std::istreambuf_iterator<char>(animation)), std::istreambuf_iterator<char>());
    EXPECT_NE(frames.find("#case (" + std::to_string(count) + ")"), std::string::npos);
    EXPECT_EQ(frames.find("#case (" + std::to_string(count + 1) + ")"), std::string::npos);
    EXPECT_NE(frames.find("#end"), std::string::npos);
    std::ifstream saved(copy / "default.cfg");
    const std::string settings((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("shaders \"1\""), std::string::npos) << settings;
}

// A shell user names a replay relative to where they are, not to the program's folder.
TEST(GameProgram, ARelativeReplayPathIsTakenFromTheFolderTheProgramStartedIn)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_relative_replay");
    const fs::path work = fs::path(ZK_TEST_OUTPUT_DIR) / "program_relative_replay_work";
    fs::remove_all(work);
    fs::create_directories(work / "fights");
    {
        std::ofstream replay(work / "fights" / "bout.rpl", std::ios::binary);
        replay << "#!/usr/bin/zelkadon\nVERSION 0\nBOUT 0; zelk\nBOUT 1; uke\n"
                  "NEWGAME 0;500 10 20 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.0 0.0 -9.82 0 0\n"
                  "FRAME 0; 0 0 0 0\nJOINT 0; 3 1 4 2\n";
        std::ofstream(work / "fights" / "not_one.rpl") << "just text\n";
    }
    std::string printed;
    const std::string in_work = "cd '" + work.string() + "' && ";
    const std::string program = (copy / "zelkadon").string();
    auto run_in_work = [&](const char* replay) {
        const std::string command = in_work + "ZK_DEMO_KEYS='30:quit' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                                    "timeout 240 '" + program + "' " + replay + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        printed.clear();
        char buffer[512];
        while (out != nullptr && std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
        return out != nullptr ? pclose(out) : -1;
    };
    EXPECT_EQ(run_in_work("fights/bout.rpl"), 0) << printed;
    EXPECT_EQ(printed.find("Unable to open"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("No replays found"), std::string::npos) << "the replay runs, no slideshow: " << printed;
    // The file the reader looked at is the one in the start folder.
    EXPECT_EQ(run_in_work("fights/not_one.rpl"), 0) << printed;
    EXPECT_NE(printed.find("read_replay_file " + (work / "fights" / "not_one.rpl").string() + ": not a replay"),
              std::string::npos)
        << printed;
}

// Text from a mod reaches the terminal without its control characters.
TEST(GameProgram, NoEscapeSequenceFromAModReachesTheTerminal)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_escape");
    std::ofstream(copy / "data" / "mod" / "escape.zkm", std::ios::binary) << "\x1b]0;owned\x07\n\x1b[2J\x1b[31mred\n";
    std::string printed;
    const std::string command = "cd '" + copy.string() + "' && ZK_DEMO_KEYS='30:quit' SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0 timeout 240 ./zelkadon escape.zkm 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
    EXPECT_EQ(pclose(out), 0) << printed;
    EXPECT_NE(printed.find("parse_mod_cmd no op found ?]0;owned?"), std::string::npos) << printed;
    EXPECT_NE(printed.find("?[2J?[31mred"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << "no escape character on the terminal";
    EXPECT_EQ(printed.find('\x07'), std::string::npos);
}

// game_main's own steps with the program's real wiring, short of the window: the command line, the
// callbacks, the top-level objects, then what the run loop calls before the first frame (the settings,
// the client, the start callback). The mod of the .zkm argument is the first match's world.
TEST(GameProgram, AModArgumentIsTheFirstMatchsWorld)
{
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_mod_argument");
    const fs::path before = fs::current_path();
    fs::current_path(copy);
    clear_command_line_arguments();
    const char* argv[] = {"zelkadon", "swinging_bell.zkm"};
    testing::internal::CaptureStderr();
    ASSERT_EQ(read_command_line(2, const_cast<char**>(argv)), 0);
    AppCallbacks callbacks;
    fill_app_callbacks(callbacks);
    ASSERT_EQ(create_top_level_objects(), 0);
    {
        const AppCallbacksInUse in_use(&callbacks);
        callbacks.load_settings();
        callbacks.prepare_client();
        callbacks.start();  // no replays in the folder: a local match at once
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Using mod swinging_bell.zkm"), std::string::npos) << printed;
    EXPECT_STREQ(get_loaded_mod(), "swinging_bell.zkm");
    EXPECT_STREQ(get_match_rules()->mod, "swinging_bell.zkm");
    // The bell's world: two posts and a beam at their places, and the rest of its objects.
    int objects = 0;
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) objects += get_env_object(i) != nullptr ? 1 : 0;
    EXPECT_GE(objects, 4);
    const EnvObject* post = get_env_object(0);
    ASSERT_NE(post, nullptr);
    const dReal* at = dGeomGetPosition(post->geom);
    EXPECT_NEAR(at[0], -1.2, 1e-6);
    EXPECT_NEAR(at[2], 1.5, 1e-6);
    EXPECT_EQ(get_match_rules()->dojosize, 600) << "the mod's rules";
    destroy_top_level_objects();
    clear_command_line_arguments();
    fs::current_path(before);
}

// Scripts in the running program: a "profile.zks" of "ls probe.lua" starts a probe script at start. It writes
// what it finds with io.open: the globals, the window size, the hooks as they fire (the match start, frames
// stepped, a drawn frame, a console line printed in the chat) and a point projected onto the window, and
// ends the program with run_cmd("quit").
TEST(GameProgram, AProbeScriptStartedByTheProfileSeesTheRunningGame)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_probe");
    {
        std::ofstream(copy / "default.cfg") << "width \"400\"\nheight \"300\"\n";
        std::ofstream(copy / "profile.zks") << "ls probe.lua from_the_profile\n";
        std::ofstream(copy / "data" / "script" / "probe.lua") << R"LUA(
local out = io.open("probe_findings.txt", "w")
local function note(key, value) out:write(key, "=", tostring(value), "\n") out:flush() end
note("version", ZELKADON_VERSION)
note("argument", ARG1)
note("r_knee", JOINTS.R_KNEE)
note("head", BODYPARTS.HEAD)
note("ingame", MSGTYPE.INGAME)
note("os", type(os))
note("popen", type(io.popen))
local width, height = get_window_size()
note("window", width .. "x" .. height)
local frames, drawn = 0, 0
set_event_hook("new_game", function()
    note("new_game", "fired")
    run_frames(5)
end)
set_event_hook("enter_frame", function() frames = frames + 1 end)
set_event_hook("console", function(text, kind) note("console", text .. "/" .. kind) end)
set_event_hook("draw2d", function()
    drawn = drawn + 1
    if drawn ~= 40 then return end
    note("frames", frames)
    local x, y = get_body_screen_pos(0, BODYPARTS.HEAD)
    note("head_on_screen", x > 0 and x < width and y > 0 and y < height)
    run_cmd("echo the probe is done")
    out:close()
    run_cmd("quit")
end)
)LUA";
    }
    std::string printed;
    // Escape leaves the main menu the program opens with: the probe's draw hook runs with the game's HUD.
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='10:escape' ZK_QUIT_AFTER_FRAMES=2000 SDL_AUDIODRIVER=dummy", printed), 0)
        << printed;
    EXPECT_EQ(printed.find("zelkadon: VmHWM"), std::string::npos) << "the probe's quit ends the run: " << printed;
    EXPECT_EQ(printed.find("Lua script error"), std::string::npos) << printed;
    std::ifstream in(copy / "probe_findings.txt");
    std::map<std::string, std::string> found;
    for (std::string line; std::getline(in, line);) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) found[line.substr(0, eq)] = line.substr(eq + 1);
    }
    const std::map<std::string, std::string> wanted = {
        {"version", "3.9"}, {"argument", "from_the_profile"}, {"r_knee", "16"}, {"head", "0"}, {"ingame", "4"},
        {"os", "nil"}, {"popen", "nil"}, {"window", "400x300"}, {"new_game", "fired"}, {"frames", "5"},
        {"head_on_screen", "true"}, {"console", "the probe is done/4"},
    };
    for (const auto& [key, value] : wanted) EXPECT_EQ(found[key], value) << key;
}

// A script's open_menu in the running program: asked for inside the draw2d hook, entered by the program's
// next frame. Menu 4 is "Quit", so the program ends on its own soon after the hook asked.
TEST(GameProgram, AScriptsOpenMenuFromItsDrawHookIsEnteredByTheNextFrame)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under Xvfb)";
    ASSERT_TRUE(display_ready());
    const fs::path copy = fresh_program_copy(fs::path(ZK_TEST_OUTPUT_DIR) / "program_open_menu");
    {
        std::ofstream(copy / "default.cfg") << "width \"400\"\nheight \"300\"\n";
        std::ofstream(copy / "profile.zks") << "ls quit_menu.lua\n";
        std::ofstream(copy / "data" / "script" / "quit_menu.lua") << R"LUA(
local out = io.open("menu_findings.txt", "w")
local drawn = 0
set_event_hook("draw2d", function()
    drawn = drawn + 1
    out:write(drawn, "\n") out:flush()
    if drawn == 20 then open_menu(4) end
end)
)LUA";
    }
    std::string printed;
    EXPECT_EQ(run_program(copy, "ZK_DEMO_KEYS='10:escape' ZK_QUIT_AFTER_FRAMES=2000 SDL_AUDIODRIVER=dummy", printed), 0)
        << printed;
    EXPECT_EQ(printed.find("zelkadon: VmHWM"), std::string::npos) << "the menu's quit ends the run: " << printed;
    EXPECT_EQ(printed.find("Lua script error"), std::string::npos) << printed;
    std::ifstream in(copy / "menu_findings.txt");
    int last = 0;
    for (std::string line; std::getline(in, line);) last = std::atoi(line.c_str());
    EXPECT_GE(last, 20);
    EXPECT_LE(last, 22) << "quit within a frame or two of the hook that asked";
}
