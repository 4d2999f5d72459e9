// The game-server column of the line table, dispatched as the server link dispatches it: what each session,
// room and turn line asks of the host, what it writes into the match records, and a hostile server's lines
// (indexes out of range either way, texts far beyond their fields) that change nothing they may not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "match/lines/line_commands.h"
#include "match/turn/bout_list.h"
#include "match/turn/match_step.h"
#include "match/turn/server_game_info.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/players.h"
#include "match/world/received_turn.h"
#include "match_fixture.h"
#include "shell/base/program_options.h"

namespace {

// Everything the lines asked of the host, one text per call.
std::vector<std::string> calls;
// What chat_tab_of_client answers for client 7; any other id gets -1. SetUp puts it back to -1, so
// a DISCONNECT 7 has a second tab to write to only where a test sets one.
int tab_bound_to_7 = -1;

// Appends in call order, so comparing the whole vector checks the number and order of the calls as
// well as their texts.
void record(const std::string& text) { calls.push_back(text); }

// Has to run after start_test_match: that call goes through install_fake_host, which resets the
// host, and would wipe callbacks installed earlier. The lambdas capture nothing and reach calls
// and tab_bound_to_7 at namespace scope.
void install_recording_host()
{
    MatchHost* h = match_host();
    h->server_chat = [](int tab, const char* text, int type) {
        record("chat " + std::to_string(tab) + " " + std::to_string(type) + " " + text);
    };
    h->chat_tab_of_client = [](int id) { return id == 7 ? tab_bound_to_7 : -1; };
    h->server_whisper = [](int to, int from, const char* name, const char* text) {
        record("whisper " + std::to_string(to) + " " + std::to_string(from) + " " + name + "|" + text);
    };
    h->run_server_command = [](const char* line) { record(std::string("run ") + line); };
    h->forward_server_link = [](const char* address) { record(std::string("forward ") + address); };
    h->queue_server_download = [](const char* request) { record(std::string("download ") + request); };
    h->store_money = [](int money, int second) { record("money " + std::to_string(money) + " " + std::to_string(second)); };
    h->add_shout = [](const char* data) { record(std::string("shout ") + data); };
    // The three texts are parted by bars, and pause and shadow are written without a space between
    // them. "centre 2 77 10 Round two|| 00" is therefore font 2, colour 77, 10 seconds, one text
    // with two empty ones, no pause and no shadow.
    h->centre_message = [](int font, int colour, int seconds, const char* a, const char* b, const char* c, int pause,
                           int shadow) {
        record("centre " + std::to_string(font) + " " + std::to_string(colour) + " " + std::to_string(seconds) + " " +
               a + "|" + b + "|" + c + " " + std::to_string(pause) + std::to_string(shadow));
    };
    h->close_server_link = [] { record("close"); };
    h->announce_callback = [](int value, const char* text) { record("announce " + std::to_string(value) + " " + text); };
    // No space is put before args, because args still holds what followed the semicolon. "BODCOL
    // 1; 4 0 3\n" is recorded as "customs BODCOL 1 4 0 3\n", which shows that its leading space
    // and its newline are handed on untrimmed.
    h->customs_line = [](const char* keyword, int player, const char* args) {
        record("customs " + std::string(keyword) + " " + std::to_string(player) + args);
    };
}

// Dispatches one line through the network column. Nothing is appended, so the text must bring its
// own newline; the explicit size means the parser gets the length instead of looking for a
// terminator.
void line(const std::string& text)
{
    unsigned char pending = 0;
    parse_cmd(LINE_NETWORK, text.data(), text.size(), &pending);
}

class ServerLines : public ::testing::Test {
protected:
    // The order matters at the start: the match first, then the recording host, then an empty call
    // list, so that nothing asked during the match start is counted against a test. The clears
    // that follow are needed because these records are global and would carry one test's lines
    // into the next.
    void SetUp() override
    {
        start_test_match();
        install_recording_host();
        calls.clear();
        tab_bound_to_7 = -1;
        // Client 5 is the own client in these tests. That is why SAY 5 comes out as type 16 and
        // SAY 6 as type 8, and why the BOUT record with id 5 becomes the own member.
        get_client_state()->my_client_id = 5;
        clear_bout_list();
        get_client_state()->num_bouts = 0;
        clear_server_game_info();
        clear_received_turn();
        clear_server_result();
        // Off by default, so a UGC line asks for no download unless a test switches it on.
        option_table[OPT_AUTOUPDATE].value = 0;
    }
    // The game type, the option and the host callbacks are global, so they are put back for
    // whatever test runs next in the same process.
    void TearDown() override
    {
        get_client_state()->game_type = 0;
        option_table[OPT_AUTOUPDATE].value = 0;
        reset_match_host();
    }
};

// One line and the exact calls it must cause. An empty list is a claim too: the line has to ask
// the host for nothing.
struct LineCase {
    std::string line;
    std::vector<std::string> calls;
};

TEST_F(ServerLines, SessionAndChatLinesAskTheHost)
{
    const std::string long_text(2000, 'w');   // a line of more than 2,048 characters is dropped whole
    // 1,500 characters, the last one an 'A'. The cases below pair it with a text of equal length
    // ending in 'B' and with a short one, and both must fail: neither the right length alone nor
    // an arrived line alone is enough.
    const std::string echo_ok = "ECHO 0;" + std::string(1499, 'x') + "A\n";
    const LineCase cases[] = {
        {"ZELKADON 30;\n", {}},
        {"ZELKADON 29;\n",
         {"chat 0 4 This game server speaks protocol 29, this game speaks 30: get the update (the content host of "
          "online.cfg serves it) and connect again",
          "close"}},
        {"ZELKLOBBY 0;\n", {}},
        {"INFO 3;4 5\n", {}},
        {"CONNECT 0;\n", {"chat 0 1 Player connected"}},
        {"DISCONNECT 9;  gone home \r\n", {"chat 0 1 gone home"}},
        {"SAY 0; server news \n", {"chat 0 1 server news"}},
        {"SAY 5;mine\n", {"chat 0 16 mine"}},
        {"SAY 6;yours\n", {"chat 0 8 yours"}},
        {"WHISPER 5;6 *bob: hello there\n", {"whisper 5 6 bob|hello there"}},
        {"WHISPER 6;5 *me_: to bob\n", {"whisper 6 5 me_|to bob"}},
        // Two characters of name, or a whisper from and to oneself: the main tab, as a private line.
        {"WHISPER 5;6 *ab: short\n", {"chat 0 32 6 *ab: short"}},
        {"WHISPER 5;5 *myself: note\n", {"chat 0 32 5 *myself: note"}},
        {"WHISPER 5;six *bob: no id\n", {"chat 0 32 six *bob: no id"}},
        {"CENTERPRINT 0;  Round two  \n", {"centre 2 77 10 Round two|| 00"}},
        {echo_ok, {"chat 0 1 echo test succeded"}},
        {"ECHO 0;" + std::string(1499, 'x') + "B\n", {"chat 0 4 echo test failed\n"}},
        {"ECHO 0;short\n", {"chat 0 4 echo test failed\n"}},
        {"ANNOUNCE 3; the final \n", {"announce 3 the final"}},
        {"RUN 0;  echo hello  \n", {"run echo hello"}},
        {"RUN 0;   \n", {}},
        {"FORWARD 0; 127.0.0.1:20185 \n", {"forward 127.0.0.1:20185"}},
        {"FORWARD 0;" + std::string(300, 'h') + "\n", {}},
        {"FORWARD 0;\n", {}},
        {"UGC 0;http://127.0.0.1/x.tga custom/bob/x.tga 0\n", {}},   // autoupdate is off
        {"MONEY 0;1234 7\n", {"money 1234 7"}},
        {"MONEY 0;\n", {}},
        {"SHOUT 0;1 2 3 4 5 6 0 0 0 hey\n", {"shout 1 2 3 4 5 6 0 0 0 hey"}},
        {"BODCOL 1; 4 0 3\n", {"customs BODCOL 1 4 0 3\n"}},
        {"FLAME2 0; 7\n", {"customs FLAME2 0 7\n"}},
        {"TEXBODY 2; 1\n", {}},   // no such player
        // Received texts are bounded before they go anywhere.
        {"SAY 0;" + long_text + "\n", {"chat 0 1 " + std::string(1023, 'w')}},
        {"CENTERPRINT 0;" + long_text + "\n", {"centre 2 77 10 " + std::string(1023, 'w') + "|| 00"}},
        {"WHISPER 5;6 *" + std::string(40, 'n') + " " + std::string(1500, 'w') + "\n",
         {"whisper 5 6 " + std::string(31, 'n') + "|" + std::string(1023, 'w')}},
        {"RUN 0;" + long_text + "\n", {"run " + std::string(1023, 'w')}},
    };
    // The cases run one after another on the same client state; only the recorded calls are
    // cleared between them. The failure text is cut to 80 characters because some of the lines are
    // about 2,000 long.
    for (const LineCase& c : cases) {
        calls.clear();
        line(c.line);
        EXPECT_EQ(calls, c.calls) << c.line.substr(0, 80);
    }
}

TEST_F(ServerLines, KickAndDisconnectAndDownloads)
{
    // Set to 1 first so that a change can be seen. The number before the semicolon decides: KICK 0
    // closes the link and leaves autosave at 1, KICK 1 turns it to 0.
    get_client_state()->autosave_enabled = 1;
    line("KICK 0;  come back later \n");
    EXPECT_EQ(calls, (std::vector<std::string>{"chat 0 1 come back later", "close"}));
    EXPECT_EQ(get_client_state()->autosave_enabled, 1);
    line("KICK 1;banned\n");
    EXPECT_EQ(get_client_state()->autosave_enabled, 0) << "KICK 1 keeps the match from being autosaved";

    calls.clear();
    // With a tab bound to client 7 the farewell goes to the main tab 0 first and then to tab 3.
    // Without one only the first call is made, as the DISCONNECT 9 case of the table shows.
    tab_bound_to_7 = 3;
    line("DISCONNECT 7;bob left\n");
    EXPECT_EQ(calls, (std::vector<std::string>{"chat 0 1 bob left", "chat 3 1 bob left"}));

    calls.clear();
    // With the option on, UGC 0 hands on its request with the outer spaces trimmed, while UGC -1
    // asks for nothing. Two lines therefore give one download.
    option_table[OPT_AUTOUPDATE].value = 1;
    line("UGC 0; http://127.0.0.1/x.tga custom/bob/x.tga 0 \n");
    line("UGC -1;http://127.0.0.1/y.tga custom/bob/y.tga 0\n");
    EXPECT_EQ(calls, (std::vector<std::string>{"download http://127.0.0.1/x.tga custom/bob/x.tga 0"}));
}

TEST_F(ServerLines, TheRoomsMembersFightersAndSpectators)
{
    get_world()->num_players = 2;
    // Set to 1 so that the 0 expected further down can only come from the own member's record.
    option_table[OPT_BEGINNER].value = 1;
    // A tab parts the two names. The first has 100 characters and is kept as 31.
    line("CLIENTS 2;" + std::string(100, 'a') + "\tb\n");
    EXPECT_EQ(std::string(get_player(0)->name), std::string(31, 'a'));
    EXPECT_EQ(std::string(get_player(1)->name), "b");
    line("CLIENTS 3;c\td\n");   // only the two fighters' line names them
    EXPECT_EQ(std::string(get_player(1)->name), "b");

    // Members are built apart and shown once the list ends; indexes outside 0..31 change nothing.
    line("BOUT 0;11 5 0 0 0 6 alpha 0\n");
    // Three indexes outside the list: below it, the first one past it, and the largest int. All
    // carry id 66, which no valid record uses, so the loop over the remaining entries can tell
    // whether one of them landed there.
    line("BOUT -3;66 0 0 0 0 0 intruder 0\n");
    line("BOUT 32;66 0 0 0 0 0 intruder 0\n");
    line("BOUT 2147483647;66 0 0 0 0 0 intruder 0\n");
    // Id 5 is the own client, so this record at index 1 makes own_member 1. It also brings 19
    // games, rank 3 and a name of 400 characters, which is kept as 255.
    line("BOUT 1;5 19 3 0 0 33 " + std::string(400, 'm') + " 0\n");
    EXPECT_EQ(get_client_state()->num_bouts, 0) << "nothing shown before the list ends";
    // An id of -1 ends the list, and the index it stands at is the number of members: 2 here. Only
    // now do the records sent before it become visible.
    line("BOUT 2;-1 0 0 0 0 0 x 0\n");
    ClientState* c = get_client_state();
    EXPECT_EQ(c->num_bouts, 2);
    EXPECT_EQ(c->own_member, 1);
    EXPECT_EQ(get_queue_place(), 0);
    EXPECT_EQ(get_bout_entry(0)->id, 11);
    EXPECT_STREQ(get_bout_entry(0)->raw.marker, "*");
    EXPECT_STREQ(get_bout_entry(0)->belt_text, "White BELT, UNRANKED");
    EXPECT_STREQ(get_bout_entry(1)->raw.marker, "%");
    EXPECT_EQ(std::string(get_bout_entry(1)->name), std::string(255, 'm'));
    EXPECT_STREQ(get_bout_entry(1)->belt_text, "White BELT, RANK 3") << "19 games: below the yellow belt's 20";
    EXPECT_EQ(option_table[OPT_BEGINNER].value, 0) << "an own member with more than 18 games is no beginner";
    for (int i = 2; i < MAX_BOUTS; ++i) EXPECT_NE(get_bout_entry(i)->id, 66) << i;
    // The first two members are the fighters, so their ids 11 and 5 are passed on to players 0 and
    // 1.
    EXPECT_EQ(get_player(0)->client_id, 11);
    EXPECT_EQ(get_player(1)->client_id, 5);
    EXPECT_EQ(is_bout_member(), 1);
    // A line that is no member record changes nothing; an empty room empties the list.
    line("BOUT 0;many words but no numbers\n");
    EXPECT_EQ(c->num_bouts, 2);
    // The end mark at index 0 means a room without members. The count and own_member both fall to
    // 0, so no index into the old list survives.
    line("BOUT 0;-1 0 0 0 0 0 x 0\n");
    EXPECT_EQ(c->num_bouts, 0);
    EXPECT_EQ(c->own_member, 0);

    // Spectators: 32 names of at most 31 characters, whatever the line holds.
    std::string names;
    // Forty names of 40 characters each, with a tab before all but the first. Name 31 is the last
    // that fits; its letter is 'a' + 31 % 26, that is 'a' + 5 or 'f', and 31 of its 40 characters
    // are kept.
    for (int i = 0; i < 40; ++i) names += (i ? "\t" : "") + std::string(40, static_cast<char>('a' + i % 26));
    line("SPECS 0;" + names + "\n");
    EXPECT_EQ(c->num_specs, kSpectatorNames);
    EXPECT_EQ(std::string(get_spectator_list(0)->names[31]), std::string(31, 'f'));
    line("SPECS 0;\n");
    EXPECT_EQ(c->num_specs, 0);
    // TearDown resets the autoupdate option but not this one, so it is put back here.
    option_table[OPT_BEGINNER].value = 0;
}

TEST_F(ServerLines, MovesOfTheTurnAndHostileIndexes)
{
    get_client_state()->game_type = 1;
    PlayerRecord* p = get_player(1);
    // Zeroed first, so that a pair the handler drops can be told from one it stores.
    for (int j = 0; j < NUM_JOINTS; ++j) p->pending_joint_state[j] = 0;
    // The values are pairs of joint and state. Joint 3 takes 1 (JS_FORWARD) and joint 19 takes 4
    // (JS_RELAX). The states 9 and -4 are out of range, so joints 6 and 7 keep the 0 set above,
    // and joint 5 is given 0 outright.
    line("JOINT 1; 3 1 19 4 20 2 -1 2 5 0 6 9 7 -4\n");
    EXPECT_EQ(p->pending_joint_state[3], JS_FORWARD);
    EXPECT_EQ(p->pending_joint_state[19], JS_RELAX);
    for (int j : {5, 6, 7}) EXPECT_EQ(p->pending_joint_state[j], 0) << j;
    EXPECT_EQ(p->turn_done, 1) << "JOINT is the player's whole move";
    EXPECT_EQ(p->ready, 0) << "only READY starts the turn";
    // A line for a player outside the match, or with more pairs than joints, writes nothing beyond them.
    line("JOINT 2; 1 1\n");
    line("JOINT -1; 1 1\n");
    std::string many = "JOINT 0;";
    // One hundred pairs run through joints 0 to 19 five times, each time with state 3. The line
    // must end with joint 19 on JS_HOLD and with nothing written past the joints.
    for (int k = 0; k < 100; ++k) many += " " + std::to_string(k % 20) + " 3";
    line(many + "\n");
    EXPECT_EQ(get_player(0)->pending_joint_state[19], JS_HOLD);

    // The left hand comes first, then the right: 1 is GRIP_CLOSED and 2 is GRIP_RELEASED.
    line("GRIP 1;1 2\n");
    EXPECT_EQ(p->pending_grip_left, GRIP_CLOSED);
    EXPECT_EQ(p->pending_grip_right, GRIP_RELEASED);
    line("GRIP 1;7 -3\n");
    EXPECT_EQ(p->pending_grip_left, GRIP_CLOSED) << "values outside the grip states are dropped";
    line("GRIP -1;1 1\n");
    line("SIZE 1;12 1 11 0 99 1\n");

    // Batch steps: the index names a step; one beyond the kept steps stores nothing.
    line("BATCH 0;3\n");
    // B_JOINT and B_GRIP name a player but no step; they write into the step that the last BATCH
    // line of that player chose. The BATCH line must therefore come first. Here joint 4 of step 3
    // gets state 2, JS_BACK.
    line("B_JOINT 0; 4 2\n");
    line("B_GRIP 0;1 0\n");
    EXPECT_EQ(get_received_turn()->batch[0][3].joint_state[4], JS_BACK);
    EXPECT_EQ(get_received_turn()->batch[0][3].grip_left, GRIP_CLOSED);
    // kBatchSteps is the first index past the kept steps, and -5 lies below them. After either one
    // no step is current, so current_batch_step gives null and the B_JOINT that follows has
    // nowhere to write.
    line("BATCH 0;" + std::to_string(kBatchSteps) + "\n");
    line("B_JOINT 0; 4 2\n");
    line("BATCH 0;-5\n");
    line("B_JOINT 0; 4 2\n");
    EXPECT_EQ(current_batch_step(0), nullptr);
    line("BATCH 0;-1\n");
    EXPECT_EQ(get_player(0)->turn_done, 1);

    // FRAME: the injuries, then the scores, and the frame when it is one a match can reach.
    line("FRAME 40;12.5 7 -3 4 99 99\n");
    // With two players the values split as 12.5 and 7 for the injuries and -3 and 4 for the
    // scores. The two 99s are left over and are not counted.
    const ReceivedTurn* rx = get_received_turn();
    EXPECT_EQ(rx->frame, 40);
    EXPECT_EQ(rx->injuries_given, 2);
    EXPECT_EQ(rx->scores_given, 2);
    EXPECT_FLOAT_EQ(rx->injury[0], 12.5f);
    EXPECT_FLOAT_EQ(rx->score[1], 4.0f);
    // Both frame numbers are refused, so 40 stays. The values of such a line are still taken: the
    // last one has none, and injuries_given drops to 0.
    line("FRAME -1;1\n");
    line("FRAME 2147483647;\n");
    EXPECT_EQ(rx->frame, 40);
    EXPECT_EQ(rx->injuries_given, 0);
}

TEST_F(ServerLines, ResultsGoIntoTheServerGameRecord)
{
    get_client_state()->game_type = 1;
    get_world()->num_players = 2;
    // Member 0 is filled by hand so that a win of player 0 has a member record to bring along; its
    // id 11 turns up in winner_members[0] below.
    BoutEntry* member = get_bout_entry(0);
    member->id = 11;
    std::strcpy(member->name, "alpha");
    // The number before the semicolon is the game number. Two values fill only first_values, and
    // second_values then falls back to the players' scores; the four values of GAME 5 fill both
    // pairs, so second_values[1] is 4.
    line("GAME 4;10 20\n");
    const ServerGameInfo* info = get_server_game_info();
    EXPECT_EQ(info->game_number, 4);
    EXPECT_EQ(info->first_values[1], 20);
    EXPECT_EQ(info->second_values[0], static_cast<int>(get_player(0)->score)) << "no second values: the scores";
    EXPECT_EQ(get_player(0)->rx_flags & kRxGameData, kRxGameData);
    line("GAME 5;1 2 3 4\n");
    EXPECT_EQ(info->second_values[1], 4);

    // Read in order: kind 0, winner 0, loser 1, first values 5 and 6, a position of 1.5 2.5 3.5,
    // and the extra 2. The 30 before the semicolon is kept as the result line and as the frame of
    // the server result.
    line("WIN 30;0 0 1 5 6 1.5 2.5 3.5 2\n");
    EXPECT_EQ(info->result_kind, 0);
    EXPECT_EQ(info->result_line, 30);
    // Winners and losers are indexed by player: a slot holds that player's own index, or -1 when
    // the player is not among them. Player 0 won, so winners[0] is 0 and winners[1] is -1.
    EXPECT_EQ(info->winners[0], 0);
    EXPECT_EQ(info->winners[1], -1);
    EXPECT_EQ(info->losers[1], 1);
    EXPECT_EQ(info->first_values[0], 5);
    EXPECT_FLOAT_EQ(info->positions[1][2], 3.5f);
    EXPECT_EQ(info->result_extra, 2);
    EXPECT_EQ(info->winner_members[0].id, 11);
    EXPECT_EQ(info->winner_members[1].id, -1);
    EXPECT_EQ(get_player(1)->rx_flags & kRxResult, kRxResult);
    const ServerResult* result = get_server_result();
    EXPECT_EQ(result->arrived, 1);
    EXPECT_EQ(result->frame, 30);
    EXPECT_EQ(result->num_winners, 1);
    EXPECT_EQ(result->keep_player_values, 1) << "no FRAME values this turn: the players keep their own";

    // Winner and loser indexes outside the players name nobody; a line without a result keeps the last one.
    clear_server_game_info();
    // Winner 7 and loser -9 are no players of a match of two. The line still counts as a result,
    // with its slots at -1 and no winners.
    line("WIN 40;2 7 -9 0 0 0 0 0 0\n");
    EXPECT_EQ(info->winners[0], -1);
    EXPECT_EQ(info->losers[0], -1);
    EXPECT_EQ(get_server_result()->num_winners, 0);
    // One value is too few for a result, so the line is dropped whole and result_line stays at 40.
    line("WIN 50;1\n");
    EXPECT_EQ(info->result_line, 40);

    // WIN2 gives a slot per player: kind 2, winners -1 and 1, losers 0 and -1, first values 8 and
    // 9, second values 10 and 11, two positions and the extra 3.
    line("WIN2 60;2 -1 1 0 -1 8 9 10 11 0.5 0.5 0.5 1 1 1 3\n");
    EXPECT_EQ(info->result_kind, 2);
    EXPECT_EQ(info->winners[1], 1);
    EXPECT_EQ(info->losers[0], 0);
    EXPECT_EQ(info->second_values[1], 11);
    EXPECT_EQ(info->result_extra, 3);
    EXPECT_EQ(get_player(0)->rx_flags & kRxResult, kRxResult) << "a disqualification marks the loser";

    // The first value is the player, the second the reason. The 70 before the semicolon goes both
    // into the game record's loss_values and into the result's dq_frame. Players 9 and -1 in the
    // next lines are dropped, so slot 0 stays 0.
    line("LOST 70;1 4 9 8 7\n");
    EXPECT_EQ(info->loss_values[1], 70);
    EXPECT_EQ(info->loss_reasons[1], 4);
    EXPECT_EQ(get_server_result()->dq_frame[1], 70);
    line("LOST 80;9 4 9 8 7\n");
    line("LOST 80;-1 4\n");
    EXPECT_EQ(info->loss_values[0], 0);
}

// What arrived for a turn is applied at the freeze, and nothing else: flags without values leave the bodies
// where the frames put them; a short line moves only the bodies it holds.
TEST_F(ServerLines, TheFreezeAppliesOnlyWhatArrived)
{
    get_client_state()->game_type = 1;
    PlayerRecord* p = get_player(0);
    const dReal* head = dBodyGetPosition(p->body[BODY_HEAD]);
    // Copied into doubles on purpose: dBodyGetPosition returns a pointer to the body's live
    // position, which would follow any move and make the comparison meaningless.
    const double head_z = head[2];
    const double chest_z = dBodyGetPosition(p->body[BODY_BREAST])[2];
    // A keyword with an empty value list still marks its part as arrived. All six for both
    // players, together with GAME and FRAME, make up kRxTurnComplete.
    for (int player = 0; player < 2; ++player) {
        for (const char* keyword : {"QAT", "POS", "LINVEL", "ANGVEL", "CRUSH", "FRACT"})
            line(std::string(keyword) + " " + std::to_string(player) + ";\n");
    }
    line("GAME 1;0 0\n");
    line("FRAME 0;\n");
    EXPECT_EQ(p->rx_flags & kRxTurnComplete, kRxTurnComplete);
    turn_start_multiplayer();
    EXPECT_DOUBLE_EQ(dBodyGetPosition(p->body[BODY_HEAD])[2], head_z);
    // The freeze uses the flags up, so the second round below has to send the whole set again.
    EXPECT_EQ(p->rx_flags, 0);

    for (int player = 0; player < 2; ++player) {
        // POS is missing from this round's list because it follows by itself, with values for one
        // body of player 0 and none for player 1.
        for (const char* keyword : {"QAT", "LINVEL", "ANGVEL", "CRUSH", "FRACT"})
            line(std::string(keyword) + " " + std::to_string(player) + ";\n");
    }
    line("POS 0; 1 2 3\n");   // body 0 only
    line("POS 1;\n");
    line("GAME 1;0 0\n");
    line("FRAME 0;55\n");   // player 0's injury only
    // A marker value: the FRAME line holds one injury only, so player 0 must become 55 while
    // player 1 keeps this 7.
    get_player(1)->injury = 7;
    turn_start_multiplayer();
    EXPECT_FLOAT_EQ(p->injury, 55.0f);
    EXPECT_FLOAT_EQ(get_player(1)->injury, 7.0f);
    // BODY_HEAD is body 0, so the one triple sent, 1 2 3, is its new position.
    EXPECT_DOUBLE_EQ(dBodyGetPosition(p->body[BODY_HEAD])[0], 1.0);
    EXPECT_DOUBLE_EQ(dBodyGetPosition(p->body[BODY_HEAD])[2], 3.0);
    EXPECT_DOUBLE_EQ(dBodyGetPosition(p->body[BODY_BREAST])[2], chest_z) << "body 1 did not come";
}

}  // namespace

namespace {

// A whole server turn as the stand-in sends it in lockstep: both fighters' moves, the flags without values,
// the frame and the two READY lines. The turn starts once, on the last READY, runs the turn's frames and
// freezes where the server said.
TEST_F(ServerLines, ATurnStartsOnReadyAndFreezesAtTheServersFrame)
{
    ClientState* c = get_client_state();
    c->game_type = 1;
    c->my_player = 0;
    c->num_bouts = 2;
    // install_recording_host does not set this callback, so the test reports the link as up
    // itself; reset_match_host in TearDown takes it away again.
    match_host()->server_link_up = [] { return 1; };
    get_player(0)->turn_committed = 1;   // the own moves went out
    for (int p = 0; p < 2; ++p) {
        line("JOINT " + std::to_string(p) + "; 3 1\n");
        line("GRIP " + std::to_string(p) + ";0 0\n");
        for (const char* keyword : {"QAT", "POS", "LINVEL", "ANGVEL", "CRUSH", "FRACT"})
            line(std::string(keyword) + " " + std::to_string(p) + ";\n");
    }
    line("GAME 1;0 0\n");
    line("FRAME 10;\n");
    // Everything but READY has arrived by now. The countdown is called once here to show that it
    // does not start the turn on that alone.
    update_turn_countdown();
    EXPECT_FALSE(is_game_running()) << "moves and flags alone do not start the turn";
    line("READY 0;\n");
    line("READY 1;\n");
    update_turn_countdown();
    // An assertion that stops the test, since the loop below would run no frames at all if the
    // turn had not started.
    ASSERT_TRUE(is_game_running());
    // The start clears both marks, so the next turn waits for new moves.
    EXPECT_EQ(get_player(0)->turn_done, 0);
    EXPECT_EQ(get_player(0)->turn_committed, 0);
    int frames = 0;
    // The countdown after each step is what sees the server's frame: once the tenth step is done
    // it freezes the game and the loop ends with frames at 10. The limit of 100 keeps a freeze
    // that never comes from hanging the test.
    while (is_game_running() && frames < 100) {
        step_game_frame(0);
        update_turn_countdown();
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(get_world()->match_frame, 10);
    EXPECT_EQ(get_player(0)->rx_flags, 0) << "the freeze takes what arrived and clears it";
    // -1 means that no frame has been given for the coming turn.
    EXPECT_EQ(get_received_turn()->frame, -1);
}

}  // namespace
