// The end of a match as the player sees it: the result in the chat and as the centre message, with the
// benchmark's frame rate first when that option is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/host.h"
#include "match/turn/game_end_announce.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "shell/base/program_options.h"

namespace {

// Sets a match result in the world by hand, calls announce_game_end and compares what reached the
// chat log and the centre message slot. The recording function stores its arguments in a shared
// list, which is emptied before each case so that exactly one entry is expected. Two further tests
// check the place of the frame rate line and that new_match clears the centre message.
struct CentreMessageSeen {
    int font, colour, seconds;
    std::vector<std::string> lines;
    int pause, shadow;
};
std::vector<CentreMessageSeen> centre_messages;

void record_centre_message(int font, int colour, int seconds, const char* l1, const char* l2, const char* l3,
                           int pause, int shadow)
{
    CentreMessageSeen seen{font, colour, seconds, {}, pause, shadow};
    // Null lines become empty strings, because building a std::string from a null pointer is
    // undefined.
    for (const char* line : {l1, l2, l3}) seen.lines.push_back(line != nullptr ? line : "");
    centre_messages.push_back(seen);
}

using Lines = std::vector<std::string>;

struct ResultCase {
    int result;
    int winner;  // -1 none
    Lines chat;
    int colour;
    Lines centre;
};

TEST(GameEndAnnounce, TheResultIsInTheChatAndTheCentreMessage)
{
    start_test_match();
    const std::string zelk = get_player(0)->name;
    // A disqualification without a winner keeps colour 77 and says "DRAW !" with a space, unlike
    // the plain draw with "DRAW!" and colour 16.
    const ResultCase cases[] = {
        {0, 0, {zelk + "  WINS !"}, 77, {zelk + "  WINS !", "", ""}},
        {1, -1, {"DRAW!"}, 16, {"DRAW!", "", ""}},
        {2, 0, {"DISQUALIFIED!", zelk + "  WINS !"}, 77, {"DISQUALIFIED!", zelk + "  WINS !", ""}},
        {2, -1, {"DISQUALIFIED!", "DRAW !"}, 77, {"DISQUALIFIED!", "DRAW !", ""}},
    };
    WorldState* w = get_world();
    for (const ResultCase& c : cases) {
        host_log().messages.clear();
        centre_messages.clear();
        match_host()->centre_message = record_centre_message;
        w->result = c.result;
        w->winner_flags[0] = c.winner;
        w->winner_flags[1] = -1;
        announce_game_end(w);
        EXPECT_EQ(host_log().messages, c.chat) << c.result;
        // Stops the test here if nothing was recorded, since the next line reads the first
        // element.
        ASSERT_EQ(centre_messages.size(), 1u) << c.result;
        const CentreMessageSeen& m = centre_messages[0];
        EXPECT_EQ(m.lines, c.centre) << c.result;
        EXPECT_EQ(m.colour, c.colour);
        EXPECT_EQ(m.font, 2);
        EXPECT_EQ(m.seconds, 3);
        EXPECT_EQ(m.pause, 0) << "the announcement never pauses the game";
        EXPECT_EQ(m.shadow, 0);
    }
}

TEST(GameEndAnnounce, TheBenchmarkLineComesFirst)
{
    start_test_match();
    option_table[OPT_BENCHMARK].value = 1;
    WorldState* w = get_world();
    w->result = 1;
    host_log().messages.clear();
    announce_game_end(w);
    // Switched off before the assertions, so a failing ASSERT cannot leave the option on for later
    // tests.
    option_table[OPT_BENCHMARK].value = 0;
    ASSERT_EQ(host_log().messages.size(), 2u);
    // rfind with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(host_log().messages[0].rfind("framerate ", 0), 0u) << host_log().messages[0];
    EXPECT_NE(host_log().messages[0].find(" time "), std::string::npos);
    EXPECT_EQ(host_log().messages[1], "DRAW!");
}

TEST(GameEndAnnounce, ANewMatchClearsTheCentreMessage)
{
    start_test_match();
    static int cleared = 0;
    // The static keeps its value between repeated runs in one process, so it is reset by hand.
    cleared = 0;
    // A lambda without captures converts to a plain function pointer, which is why the counter is
    // static.
    match_host()->clear_centre_message = [] { ++cleared; };
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_EQ(cleared, 1);
}

}  // namespace
