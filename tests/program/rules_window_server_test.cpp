// The Game Rules window of a server match against the stand-in game server, through the program's real
// wiring and session: the window's changes and its new game reach the server as the lines the server reads
// ("set <option> <value>", "reset"), and the local rules stay as they were.
#include <gtest/gtest.h>
#include <guichan.hpp>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../online/stand_in_process.h"
#include "program_session_fixture.h"
#include "gui/windows/game_rules_window.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "online/server_session.h"

namespace fs = std::filesystem;

namespace {

class RulesWindowOnline : public ProgramSession {};

// The lines the stand-in received from its first client, once the last one wanted is there (at most 5 s).
std::vector<std::string> received_until(const StandIn& server, const std::string& last)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 250; ++i) {
        lines = server.lines_from(1);
        for (const std::string& line : lines)
            if (line == last) return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lines;
}

TEST_F(RulesWindowOnline, TheWindowsChangesGoToTheGameServer)
{
    const fs::path scratch = fs::path(ZK_TEST_OUTPUT_DIR) / "rules_window_online";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    StandIn server(scratch.string(), {"--time-limit", "60", "--idle-limit", "20"});
    const std::string address = server.address();
    ASSERT_FALSE(address.empty()) << "the stand-in did not come up";
    ServerSession& session = server_session();
    session.stats_path = nullptr;
    std::strcpy(session.account_name, "zelk");
    std::strcpy(session.account_password, "secret");
    ASSERT_EQ(connect_to_server(session, address.c_str(), program_session_calls()), 0);
    ASSERT_EQ(match_host()->server_link_up(), 1);

    // In the server's match: the window shows the match's rules.
    get_client_state()->game_type = 1;
    set_rule_option_both("turnframes", "33", get_match_rules());
    set_rule_option_both("sumo", "0", get_match_rules());
    const std::string local_turnframes = get_rule_option_by_name("turnframes", 0, get_local_rules());
    gcn::Container top;
    GameRules window(&top);
    window.show();
    ASSERT_EQ(window.fields[2]->getText(), "33");
    window.fields[2]->setText("44,12");
    window.boxes[21]->setSelected(true);
    window.action(gcn::ActionEvent(nullptr, "ok"));

    const std::vector<std::string> lines = received_until(server, "reset");
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::string> last(lines.end() - 3, lines.end());
    EXPECT_EQ(last, (std::vector<std::string>{"set turnframes 44,12", "set sumo 1", "reset"}));
    EXPECT_EQ(std::string(get_rule_option_by_name("turnframes", 0, get_local_rules())), local_turnframes);
    EXPECT_EQ(std::string(get_rule_option_by_name("turnframes", 1, get_match_rules())), "33")
        << "the match's rules change when the server sends them";
}

}  // namespace
