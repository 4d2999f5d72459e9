// The lobby's console rows: the buddy list and its file, the room list's listing and search (also into a
// '>' file), and the rows that need a lobby host when none is set.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console_fixture.h"
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/console/console_dispatch.h"
#include "online/endpoint_settings.h"
#include "online/lobby/buddies.h"
#include "online/lobby/server_list.h"

namespace {

using Lines = std::vector<std::string>;

// Console lines are run as the user would type them, and the text they leave in chat tab 0 is
// compared with the expected lines. The buddy list, endpoint settings and room list are shared
// state outside the fixture, so the first two are reset before each test, and the room list is
// filled and cleared by the one test that uses it. Lines go through run_line, which also expects
// the dispatcher to report that the command ran.
class ConsoleLobby : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        buddy_deinit();
        endpoint_settings() = EndpointSettings{};
    }
    void TearDown() override
    {
        buddy_deinit();
        ConsoleTest::TearDown();
    }
    Lines run_line(const std::string& line)
    {
        // Clearing first means the returned lines come from this command alone, so one test can
        // run many in a row.
        chat_clear_all();
        EXPECT_EQ(run_console_command_utf8(line.c_str(), ConsoleOrigin::user), CONSOLE_RAN) << line;
        return tab_lines(0);
    }
};

TEST_F(ConsoleLobby, BuddiesAreAddedListedRemovedAndSaved)
{
    EXPECT_EQ(run_line("listbuddy"),
              (Lines{"You didn't add any buddy yet. Use /addbuddy or /ab to add one.", "e.g.: /addbuddy uke"}));
    EXPECT_EQ(run_line("addbuddy [dojo]Uke"), Lines{"[dojo]Uke was added to your buddies list."});
    // The stored name loses its bracketed prefix and its capitals, while the reply repeats what
    // was typed; "UKE" therefore counts as a duplicate below.
    EXPECT_EQ(read_file("data/buddies.txt"), "uke\r\n");
    EXPECT_EQ(run_line("ab UKE"), Lines{"UKE is already in your buddies list."});
    EXPECT_EQ(run_line("addbuddy tori"), Lines{"tori was added to your buddies list."});
    EXPECT_EQ(run_line("lb"), (Lines{"Your buddies:", "uke", "tori"}));
    EXPECT_EQ(run_line("removebuddy kano"), Lines{"kano is not in your buddies list."});
    EXPECT_EQ(run_line("rb Uke"), Lines{"Uke was removed from your buddies list."});
    EXPECT_EQ(run_line("removebuddy tori"), Lines{"tori was removed from your buddies list."});
    EXPECT_EQ(read_file("data/buddies.txt"), "");
}

TEST_F(ConsoleLobby, ListAndSearchTheRoomList)
{
    ServerList& list = server_list();
    // The second room has no SERVER line, so it is listed by its position, "#2", and its client
    // "hidden" never appears in a search. The user total counts names in CLIENTS lines, 2 + 1 + 1
    // = 4, not the INFO figures, 3 + 2 + 1 = 6.
    for (std::string_view line :
         {"ZELKADON 0;", "SERVER 0;127.0.0.9:20184 dojo", "DESC 0;first room", "INFO 3;8 0", "CLIENTS 0;uke\tTori",
          "ZELKADON 0;", "INFO 2;4 0", "CLIENTS 0;hidden", "ZELKADON 0;", "SERVER 0;127.0.0.9:20185 arena",
          "INFO 1;2 0", "CLIENTS 0;Victoria"})
        list.feed_line(line.data(), line.size());
    EXPECT_EQ(run_line("list"),
              (Lines{"dojo 3/8 first room", "#2  2/4 No Connection..", "arena 1/2 ", "# concurrent users : 4"}));
    // Matching ignores case and position: "TOR" is found in "Tori" and inside "Victoria".
    EXPECT_EQ(run_line("search TOR"), (Lines{"searching for TOR", "dojo Tori", "arena Victoria"}));
    EXPECT_EQ(run_line("search *"), (Lines{"searching for *", "dojo uke", "dojo Tori", "arena Victoria"}));
    EXPECT_EQ(run_line("search nobody"), Lines{"searching for nobody"});
    // Redirected output leaves the chat empty.
    EXPECT_EQ(run_line("list > rooms.txt"), Lines{});
    EXPECT_EQ(read_file("rooms.txt"), "dojo 3/8 first room\n#2  2/4 No Connection..\narena 1/2 \n# concurrent users : 4\n");
    list.clear();
    EXPECT_EQ(run_line("list"), Lines{"# concurrent users : 0"});
}

TEST_F(ConsoleLobby, RowsThatNeedALobbyHostSaySoWithoutOne)
{
    const std::string missing = missing_endpoint_message(ENDPOINT_LOBBY);
    // The announcement is printed before the host is looked for, so both lines appear.
    EXPECT_EQ(run_line("refresh"), (Lines{"refreshing server list", missing}));
    EXPECT_EQ(run_line("chat dojo"), Lines{missing});
    EXPECT_EQ(run_line("disconnect"), Lines{"Not connected"});
}

}  // namespace
