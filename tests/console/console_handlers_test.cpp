// Console lines against the real match: each line's result, what it did to the match, the rules, the
// options and the files, what the chat shows and what went to the game server.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console_fixture.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_handlers.h"
#include "gui/console/console_video.h"
#include "gui/overlay/centre_message.h"
#include "gui/overlay/shouts.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/shapes.h"
#include "render/world_look.h"
#include "shell/base/program_options.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/video_requests.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// One typed line and everything it must cause. Rows run in order on the same match, so a row may
// rely on what an earlier one changed. A row that leaves out effect, server and sent is a local
// line that must send nothing.
struct LineCase {
    std::string line;
    int result;
    Lines chat;                                         // the main tab afterwards
    std::function<bool()> effect = [] { return true; };
    bool server = false;                                // a server match with its link up
    Lines sent = {};                                    // the lines that went to the game server
};

class ConsoleHandlers : public ConsoleTest {
protected:
    // Game type, link, sent lines and chat are set afresh for each row, while rules, options and
    // files carry over. The checks are EXPECTs, so a failed row does not stop the table, though
    // rows that build on it may then fail too. The closing call returns to a local match for
    // whatever the test does next.
    void run(const std::vector<LineCase>& cases)
    {
        for (const LineCase& c : cases) {
            play_in_server_match(c.server);
            server_link_log().sent.clear();
            chat_clear_all();
            EXPECT_EQ(run_console_command_utf8(c.line.c_str(), ConsoleOrigin::user), c.result) << c.line;
            EXPECT_EQ(tab_lines(0), c.chat) << c.line;
            // The effect runs after the command has returned, so it sees the final state. It must
            // not send a line itself, because the sent log is compared just after it.
            EXPECT_TRUE(c.effect()) << c.line;
            EXPECT_EQ(server_link_log().sent, c.sent) << c.line;
        }
        play_in_server_match(false);
    }
};

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool no_file(const char* path) { return !fs::exists(path); }
bool file_has(const char* path, const std::string& text) { return read_file(path).find(text) != std::string::npos; }
// Reads rule option 2 as text, which lets a pair such as "10,20" be compared whole.
std::string turnframes(const MatchRules* rules) { return get_rule_option(0, 2, rules); }
int option(int row) { return option_table[row].value; }

// "set <name> <value>" for every rule option, in table order.
Lines rule_listing(const MatchRules* rules)
{
    // The walk ends at the row whose id is -1, so the table must keep that end row. Values come
    // from the rules passed in, which makes the result a snapshot: a later change to a rule does
    // not alter it.
    Lines lines;
    for (const RuleOption* row = RULE_OPTIONS; row->id != -1; ++row)
        lines.push_back(std::string("set ") + row->name + " " + get_rule_option(0, row->id, rules));
    return lines;
}

TEST_F(ConsoleHandlers, SetListsAndChangesTheLocalRules)
{
    // Taken before any row runs, since the first two rows expect the untouched values and a later
    // row changes turnframes.
    const Lines listing = rule_listing(get_local_rules());
    ASSERT_EQ(listing.size(), static_cast<std::size_t>(NUM_RULE_OPTIONS));
    EXPECT_EQ(listing.front(), "set mod classic");
    // The turnframes rows form one chain. "10,20" is written to both the local and the mod rules,
    // and the line without a value reads it back. "Set" with a capital is an unknown command, so
    // its 5 must not arrive. In the server match the 7 leaves as "set turnframes 7" with a
    // newline, and the local value is still "10,20". Asking for a value there prints nothing and
    // sends nothing.
    run({
        {"set", CONSOLE_RAN, listing, [] { return chat_log().tabs[0].rows == CHAT_MAX_ROWS; }},
        {"set    ", CONSOLE_RAN, listing},
        // The listing follows a '>' into its file, and only there.
        {"set > listing.txt", CONSOLE_RAN, {},
         [] { return file_has("listing.txt", "set mod classic\nset matchframes 500\n"); }},
        {"set turnframes 10,20", CONSOLE_RAN, {"10,20"},
         [] { return turnframes(get_local_rules()) == "10,20" && turnframes(get_mod_rules()) == "10,20"; }},
        {"se matchframes 300", CONSOLE_RAN, {"300"}, [] { return get_local_rules()->matchframes == 300; }},
        {"set turnframes", CONSOLE_RAN, {"10,20"}},
        {"set nosuchrule 5", CONSOLE_RAN, {"none"}},
        {"Set turnframes 5", CONSOLE_UNKNOWN, {}, [] { return turnframes(get_local_rules()) == "10,20"; }},
        // A server match asks the room's server and changes nothing here.
        {"set turnframes 7", CONSOLE_RAN, {}, [] { return turnframes(get_local_rules()) == "10,20"; }, true,
         {"set turnframes 7\n"}},
        {"set turnframes", CONSOLE_RAN, {}, [] { return true; }, true},
    });
}

TEST_F(ConsoleHandlers, ResetAndLoadmodStartALocalMatchFromTheLocalRules)
{
    // The first row changes the local rules, and the reset after it must carry "10,20" into the
    // match rules. Loading sumo_ring.zkm changes the loaded mod and the match rules, yet the local
    // rules must still name classic after the failed load that follows. In a server match loadmod
    // and rt turn into "set mod" and "reset" lines for the server, and the local mod stays as it
    // was.
    run({
        {"set turnframes 10,20", CONSOLE_RAN, {"10,20"}},
        {"reset", CONSOLE_RAN, {}, [] { return turnframes(get_match_rules()) == "10,20"; }},
        {"loadmod", CONSOLE_REFUSED, {"loadmod needs a parameter"}},
        {"loadmod sumo_ring.zkm", CONSOLE_RAN, {},
         [] { return same(get_loaded_mod(), "sumo_ring.zkm") && same(get_match_rules()->mod, "sumo_ring.zkm"); }},
        {"lm nosuch.zkm", CONSOLE_RAN, {"Unable to load mod nosuch.zkm"},
         [] { return same(get_local_rules()->mod, "classic"); }},
        {"loadmod sumo_ring.zkm", CONSOLE_RAN, {}, [] { return same(get_local_rules()->mod, "classic"); }, true,
         {"set mod sumo_ring.zkm\n"}},
        {"rt", CONSOLE_RAN, {}, [] { return true; }, true, {"reset\n"}},
    });
    // A frame number that a new match cannot have. Without it the frame might already be 0, and
    // the check below would pass even if reset did nothing.
    get_world()->match_frame = 42;
    EXPECT_EQ(run_console_command_utf8("reset", ConsoleOrigin::user), CONSOLE_RAN);
    EXPECT_EQ(get_world()->match_frame, 0) << "a new match";
}

TEST_F(ConsoleHandlers, FilesAreWrittenInsideTheProgramFolderAndAnswered)
{
    // Row order matters: mine.rpl is saved before it is loaded, and look.inc is exported before it
    // is read back. A failed look load must leave look.inc current. The commands treat a path that
    // climbs out differently. savereplay keeps only the last part, so "../escape" becomes
    // replay/escape.rpl; exportworld and exportrules refuse with a message; povshot reports that
    // it could not create the file. exportworldshader into a folder that does not exist writes
    // nothing and says nothing.
    run({
        {"savereplay mine", CONSOLE_RAN, {"saved replay/mine.rpl"},
         [] { return file_has("replay/mine.rpl", "FIGHTNAME 0; mine") && file_has("replay/mine.rpl", "zelk"); }},
        {"sr ...", CONSOLE_RAN, {"unable to save replay"}},
        {"savereplay ../escape", CONSOLE_RAN, {"saved replay/escape.rpl"}, [] { return no_file("../escape.rpl"); }},
        {"loadreplay mine.rpl", CONSOLE_RAN, {}, [] { return get_client_state()->replay_mode == 1; }},
        {"loadreplay missing.rpl", CONSOLE_RAN, {"Unable to load replay"}},
        {"loadreplay", CONSOLE_REFUSED, {"loadreplay needs a parameter"}},
        {"exportworld world.zkm", CONSOLE_RAN, {"World information exported to world.zkm"},
         [] { return file_has("world.zkm", "player 0") && file_has("world.zkm", "joint neck"); }},
        {"ew data/mod/mine.zkm", CONSOLE_RAN, {"World information exported to data/mod/mine.zkm"},
         [] { return fs::exists("data/mod/mine.zkm"); }},
        {"exportworld /tmp/zk-console-world.zkm", CONSOLE_RAN,
         {"refusing to write /tmp/zk-console-world.zkm outside the program folder"},
         [] { return no_file("/tmp/zk-console-world.zkm"); }},
        {"exportworld ../world.zkm", CONSOLE_RAN, {"refusing to write ../world.zkm outside the program folder"},
         [] { return no_file("../world.zkm"); }},
        {"exportworld no/such/folder.zkm", CONSOLE_RAN, {"unable to export to no/such/folder.zkm"}},
        {"exportrules rules.zkm", CONSOLE_RAN, {"Game rules exported to rules.zkm"},
         [] { return file_has("rules.zkm", "gamerule") && file_has("rules.zkm", "matchframes"); }},
        {"er ../rules.zkm", CONSOLE_RAN, {"refusing to write ../rules.zkm outside the program folder"}},
        {"exportworldshader look.inc", CONSOLE_RAN, {},
         [] { return file_has("data/shader/look.inc", "background_color"); }},
        {"exportworldshader no/step.inc", CONSOLE_RAN, {}, [] { return no_file("data/shader/no/step.inc"); }},
        {"loadworldshader look.inc", CONSOLE_RAN, {}, [] { return same(current_world_look_name(), "look.inc"); }},
        {"lws missing.inc", CONSOLE_RAN, {"unable to load data/shader/missing.inc"},
         [] { return same(current_world_look_name(), "look.inc"); }},
        {"lws ../../etc/passwd", CONSOLE_RAN, {"unable to load data/shader/../../etc/passwd"}},
        {"povshot scene.pov", CONSOLE_RAN, {"saved file to raytrace/scene.pov"},
         [] { return fs::exists("raytrace/scene.pov"); }},
        {"ps ../scene.pov", CONSOLE_RAN, {"unable to create file raytrace/../scene.pov"},
         [] { return no_file("../scene.pov"); }},
    });
}

TEST_F(ConsoleHandlers, SavingAReplayBeingWatchedKeepsItsFighters)
{
    // The name differs from "zelk", which a local match's replay carries, so the saved file shows
    // whose fighters were written. The replay has to exist on disk before the first row can load
    // it.
    set_player_name(0, "alice");
    ASSERT_EQ(save_replay_by_name("alice", 0, nullptr), 0);
    run({
        {"loadreplay alice.rpl", CONSOLE_RAN, {}, [] { return same(get_player(0)->name, "alice"); }},
        {"savereplay again", CONSOLE_RAN, {"saved replay/again.rpl"}, [] { return file_has("replay/again.rpl", "alice"); }},
    });
    // Leaves the replay for a local match. The same command must now write "zelk" and no "alice",
    // which shows that the names kept above belonged to the replay being watched.
    begin_local_game();
    run({
        {"savereplay mine", CONSOLE_RAN, {"saved replay/mine.rpl"},
         [] { return same(get_player(0)->name, "zelk") && !file_has("replay/mine.rpl", "alice"); }},
    });
}

TEST_F(ConsoleHandlers, PlayerCommandsKeepToThePlayers)
{
    // The expected lines are built from player 1's live joint values, so they hold for whatever
    // the mod sets. Each joint adds a space and a number: strengths of 20 and 35 would give "RPG
    // Strength 1; 20 35". Strength and speed are rounded to whole numbers by the format.
    std::string strength = "RPG Strength 1;", speed = "RPG Speed 1;", threshold = "RPG Dismember Threshold 1;";
    for (int j = 0; j < NUM_JOINTS; ++j) {
        char number[32];
        std::snprintf(number, sizeof number, " %0.0f", static_cast<double>(player_joint_def(1, j)->strength));
        strength += number;
        std::snprintf(number, sizeof number, " %0.0f", static_cast<double>(player_joint_def(1, j)->velocity));
        speed += number;
        threshold += " " + std::to_string(player_joint_def(1, j)->dm_threshold);
    }
    // Players 0 and 1 exist here, so 2 and -1 test the nearest ids on either side. An id out of
    // range gets a message from printrpg and loadplayer, but zoomplayer 7 is silent and must leave
    // the selection at 0, where the row before put it.
    run({
        {"printrpg 1", CONSOLE_RAN, {strength, speed, threshold}},
        {"printrpg 2", CONSOLE_RAN, {"Player ID out of bounds"}},
        {"pr -1", CONSOLE_RAN, {"Player ID out of bounds"}},
        {"zoomplayer 1", CONSOLE_RAN, {}, [] { return get_client_state()->selected_player == 1; }},
        {"zp 0", CONSOLE_RAN, {}, [] { return get_client_state()->selected_player == 0; }},
        {"zoomplayer 7", CONSOLE_RAN, {}, [] { return get_client_state()->selected_player == 0; }},
        {"loadplayer 5 bob", CONSOLE_RAN, {"Player ID out of bounds"}},
        {"lp -1 bob", CONSOLE_RAN, {"Player ID out of bounds"}},
        {"loadplayer 1 bob", CONSOLE_RAN, {}, [] { return std::string(get_player(1)->name) == "bob"; }},
    });
}

TEST_F(ConsoleHandlers, OptionCommandsShowOrSetTheirOption)
{
    // Each option starts at its default, so the first altimeter line reports off, the next sets
    // it, and the short form then reports on. Not every command reports when given no value:
    // smartcamera refuses, and js after "jointsound 1" turns the sound off. The shaders row must
    // leave the option at 0, as the message sends the user to the menu. resolution only files a
    // request, so the check reads pending_size and no window is needed.
    run({
        {"altimeter", CONSOLE_RAN, {"altimeter is off"}, [] { return option(OPT_ALTIMETER) == 0; }},
        {"altimeter 1", CONSOLE_RAN, {}, [] { return option(OPT_ALTIMETER) == 1; }},
        {"am", CONSOLE_RAN, {"altimeter is on"}},
        {"speedometer", CONSOLE_RAN, {"speedometer is off"}},
        {"sm 1", CONSOLE_RAN, {}, [] { return option(OPT_SPEEDOMETER) == 1; }},
        {"benchmark 1", CONSOLE_RAN, {}, [] { return option(OPT_BENCHMARK) == 1; }},
        {"bm", CONSOLE_RAN, {"benchmark is on"}},
        {"smoothcamera", CONSOLE_RAN, {"smoothcam is on"}},
        {"smc 0", CONSOLE_RAN, {}, [] { return option(OPT_SMOOTHCAM) == 0; }},
        {"smartcamera 1", CONSOLE_RAN, {"smart camera toggled on."}, [] { return option(OPT_SMARTCAM) == 1; }},
        {"sc 0", CONSOLE_RAN, {"smart camera toggled off."}, [] { return option(OPT_SMARTCAM) == 0; }},
        {"smartcamera", CONSOLE_REFUSED, {"smartcamera needs a parameter"}},
        {"jointsound 1", CONSOLE_RAN, {"joint over sound toggled on."}, [] { return option(OPT_JOINTSOUND) == 1; }},
        {"js", CONSOLE_RAN, {"joint over sound toggled off."}, [] { return option(OPT_JOINTSOUND) == 0; }},
        {"option hud 0", CONSOLE_RAN, {}, [] { return option(OPT_HUD) == 0; }},
        {"opt nosuch 1", CONSOLE_RAN, {"Invalid option"}},
        {"option shaders 1", CONSOLE_RAN, {"This option must be set from the option menu"},
         [] { return option(OPT_SHADERS) == 0; }},
        {"resolution 800 600", CONSOLE_RAN, {},
         [] { return pending_size.pending == 1 && pending_size.width == 800 && pending_size.height == 600; }},
    });
    // Drops the 800 by 600 request just made; otherwise the rows below, which expect none, would
    // find it still pending.
    pending_size = PendingSize{};
    // A missing height and a zero width are ignored without a word, while a size above 16384 is
    // answered. quit only clears app_running, so the test carries on, and TearDown sets the flag
    // back to 1.
    run({
        {"resolution 800", CONSOLE_RAN, {}, [] { return pending_size.pending == 0; }},
        {"re 0 600", CONSOLE_RAN, {}, [] { return pending_size.pending == 0; }},
        {"resolution 100000 100000", CONSOLE_RAN, {"resolution 100000 100000 is too large (at most 16384)"},
         [] { return pending_size.pending == 0; }},
        {"frameskip", CONSOLE_RAN, {}},
        {"quit", CONSOLE_RAN, {}, [] { return app_running == 0; }},
    });
}

TEST_F(ConsoleHandlers, SceneCommands)
{
    float before[4];
    // Kept for two uses: the text the first row must print, and the colour to put back at the end.
    ASSERT_EQ(get_shader(LOOK_FLOOR_COLOR, before), 0);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.2f %.2f %.2f %.2f", before[0], before[1], before[2], before[3]);
    // A fixed clock makes the times exact. The shout is stamped 5000, and the centre message ends
    // at 8000, which is 3000 ticks later.
    get_client_state()->frame_tick = 5000;
    // Longer than a shout can hold: the text must be cut to SHOUT_TEXT - 1 characters, leaving
    // room for the terminator. It lands in slot 1 because "hello there" already took slot 0.
    const std::string long_text(40, 'x');
    run({
        {"worldshader 2", CONSOLE_RAN, {shown}},
        {"ws 2 0.25 0.5 0.75 1", CONSOLE_RAN, {},
         [] {
             float v[4];
             // Only the first three values are compared; the fourth number on the line is not
             // checked.
             get_shader(LOOK_FLOOR_COLOR, v);
             return std::fabs(v[0] - 0.25f) < 1e-6f && std::fabs(v[1] - 0.5f) < 1e-6f &&
                    std::fabs(v[2] - 0.75f) < 1e-6f;
         }},
        {"worldshader 99", CONSOLE_RAN, {}},
        {"clearblood", CONSOLE_RAN, {}},
        {"shout hello there", CONSOLE_RAN, {},
         [] { return same(get_shout(0)->text, "hello there") && get_shout(0)->time == 5000; }},
        {"sh " + long_text, CONSOLE_RAN, {}, [] { return std::strlen(get_shout(1)->text) == SHOUT_TEXT - 1; }},
        {"centerprint Round one", CONSOLE_RAN, {},
         [] { return same(get_centre_message()->lines[0], "Round one") && get_centre_message()->end_time == 8000; }},
        {"loadgui bob", CONSOLE_RAN, {}},
    });
    // Puts the starting floor colour back so the test colour does not stay in the look.
    set_world_shader_param(LOOK_FLOOR_COLOR, before[0], before[1], before[2]);
    // In a server match the centre message goes to the room; nothing shows here until the server sends it
    // back (the shout: below).
    clear_centerprint();
    // "Round one" was cleared just above, so an empty first line proves that the command itself
    // showed nothing here.
    run({
        {"cp to the room", CONSOLE_RAN, {}, [] { return get_centre_message()->lines[0][0] == '\0'; }, true,
         {"centerprint to the room\n"}},
    });
}

TEST_F(ConsoleHandlers, AServerShoutIsTheShoutLine)
{
    play_in_server_match(true);
    get_client_state()->frame_tick = 100;
    // The sent line is read back with parse_shout rather than compared as a whole, so the check
    // covers the text and the "SHOUT 0;" start but not the fields between them.
    EXPECT_EQ(run_console_command_utf8("shout hi there", ConsoleOrigin::user), CONSOLE_RAN);
    ASSERT_EQ(server_link_log().sent.size(), 1u);
    ShoutRecord back = {};
    ASSERT_EQ(parse_shout(server_link_log().sent[0].c_str(), &back, 7), 0) << server_link_log().sent[0];
    EXPECT_STREQ(back.text, "hi there");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(server_link_log().sent[0].rfind("SHOUT 0;", 0), 0u);
    // The same line with the link down goes nowhere.
    server_link_log().up = false;
    // Only the link flag went down; the game type is still that of a server match. The first shout
    // has to be removed from the log, or the emptiness check would fail on it.
    server_link_log().sent.clear();
    EXPECT_EQ(run_console_command_utf8("shout hi there", ConsoleOrigin::user), CONSOLE_RAN);
    EXPECT_TRUE(server_link_log().sent.empty());
}

TEST_F(ConsoleHandlers, VideoEffectsAnswerAfterTheRebuild)
{
    // An effect may be answered at once or only after the video rebuild it asked for. at_once is
    // the chat after the command, and after is the chat once the rebuild is reported; in the table
    // one of the two is empty in each row.
    struct EffectCase {
        int shaders;
        bool path_active;
        std::string line;
        Lines at_once;
        bool rebuild;
        int option_after_rebuild;  // what the rebuild left the option at
        Lines after;
    };
    // Depth of field can be requested with the shaders option off, but anaglyphic is then refused.
    // With the option on and the shader path inactive, both fail at once and ask for no rebuild.
    // When a rebuild is asked for, the answer follows the option it leaves behind: "dof 1" ending
    // at 0 reports failure, and "an 1" ending at 1 reports success.
    const EffectCase cases[] = {
        {0, false, "depthoffield 1", {}, true, 1, {"Depth of field toggled on"}},
        {0, false, "dof", {"Depth of field toggled off"}, false, 0, {}},
        {1, false, "depthoffield 1", {"Failed to enable depth of field"}, false, 0, {}},
        {1, true, "dof 1", {}, true, 0, {"Failed to enable depth of field"}},
        {0, false, "anaglyphic 1", {"Shaders must be enabled first!"}, false, 0, {}},
        {1, false, "anaglyphic 1", {"Failed to enable anaglyphic rendering"}, false, 0, {}},
        {1, true, "an 1", {}, true, 1, {"Anaglyphic rendering toggled on"}},
        {1, true, "an 0", {"Anaglyphic rendering toggled off"}, false, 0, {}},
    };
    for (const EffectCase& c : cases) {
        option_table[OPT_SHADERS].value = c.shaders;
        // Both effects start at 0, so a value left by the row before cannot decide this row's
        // answer.
        option_table[OPT_DEPTHOFFIELD].value = option_table[OPT_ANAGLYPHIC].value = 0;
        shader_path_active = c.path_active;
        pending_size = PendingSize{};
        chat_clear_all();
        EXPECT_EQ(run_console_command_utf8(c.line.c_str(), ConsoleOrigin::user), CONSOLE_RAN) << c.line;
        EXPECT_EQ(tab_lines(0), c.at_once) << c.line;
        EXPECT_EQ(pending_size.pending == 1, c.rebuild) << c.line << ": the rebuild waits for the end of the frame";
        EXPECT_EQ(console_video_rebuild_pending() == 1, c.rebuild) << c.line;
        // The command's first letter picks the option: "depthoffield" and "dof" begin with d, and
        // the other names in the table are anaglyphic ones. A row for a third effect would need
        // more than this test.
        const int row = c.line.rfind("d", 0) == 0 ? OPT_DEPTHOFFIELD : OPT_ANAGLYPHIC;
        // Plays the part of the rebuild, which does not run here. It must come before
        // console_video_rebuilt, whose answer depends on this value.
        if (c.rebuild) option_table[row].value = c.option_after_rebuild;
        chat_clear_all();
        console_video_rebuilt();
        EXPECT_EQ(tab_lines(0), c.after) << c.line;
        // The chat is not cleared before this second call, so a repeated answer would show up as
        // an extra line.
        console_video_rebuilt();
        EXPECT_EQ(tab_lines(0), c.after) << c.line << ": answered once";
    }
    // The flag lives outside the option table, so it is put back here by hand.
    shader_path_active = false;
}

// Every row does its own work now: none is left printing "not built yet".
const std::set<std::string> NOT_BUILT = {};

TEST_F(ConsoleHandlers, OnlyTheLaterSubsystemsRowsAreNotBuilt)
{
    // Rows are found by their handler, not by running them. Comparing sets makes table order
    // irrelevant, and a mismatch prints the command names. The walk needs the end row with a null
    // name.
    std::set<std::string> not_built;
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row)
        if (row->handler == console_not_built) not_built.insert(row->name);
    EXPECT_EQ(not_built, NOT_BUILT);
    play_in_server_match(true);
    // A name listed as not built must still be accepted, with two arguments and in a server match,
    // and answer with its own full name.
    for (const std::string& name : NOT_BUILT) {
        chat_clear_all();
        EXPECT_EQ(run_console_command_utf8((name + " x y").c_str(), ConsoleOrigin::user), CONSOLE_RAN) << name;
        EXPECT_EQ(tab_lines(0), Lines{name + " is not built yet"});
    }
}

}  // namespace
