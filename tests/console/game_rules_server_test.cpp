// The Game Rules window in a server match, on the real rules and the console's own setters: it shows the
// running match's rules, and OK sends every change to the game server as a "set" line (and "reset" for a
// new game) while the local rules and the match's own copy stay as they were until the server answers.
#include <guichan.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "gui/windows/game_rules_window.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kTurnFramesRow = 2, kSumoRow = 21, kModRow = 0;

class RulesInAServerMatch : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        play_in_server_match(true);
        server_link_log().sent.clear();
        // The running match's rules as the server set them, unlike the local ones.
        set_rule_option_both("turnframes", "33", get_match_rules());
        set_rule_option_both("sumo", "0", get_match_rules());
        local_turnframes = get_rule_option_by_name("turnframes", 0, get_local_rules());
    }
    void TearDown() override
    {
        play_in_server_match(false);
        ConsoleTest::TearDown();
    }

    gcn::Container top;
    std::string local_turnframes;
};

TEST_F(RulesInAServerMatch, TheWindowShowsTheMatchsRulesAndSendsTheChangesToTheServer)
{
    ASSERT_NE(local_turnframes, "33");
    GameRules window(&top);
    window.show();
    EXPECT_EQ(window.fields[kTurnFramesRow]->getText(), "33") << "the running match's rules, not the local ones";
    EXPECT_FALSE(window.boxes[kSumoRow]->isSelected());

    window.fields[kTurnFramesRow]->setText("44,12");
    window.boxes[kSumoRow]->setSelected(true);
    EXPECT_EQ(window.apply(), 2);
    EXPECT_EQ(server_link_log().sent, (Lines{"set turnframes 44,12\n", "set sumo 1\n", "reset\n"}));
    EXPECT_EQ(std::string(get_rule_option_by_name("turnframes", 1, get_match_rules())), "33")
        << "the match keeps its rules until the server sends new ones";
    EXPECT_EQ(std::string(get_rule_option_by_name("turnframes", 0, get_local_rules())), local_turnframes);
}

TEST_F(RulesInAServerMatch, NothingChangedSendsOnlyTheNewGameAndAFieldCannotAddALine)
{
    GameRules window(&top);
    window.show();
    window.new_game.setSelected(false);
    EXPECT_EQ(window.apply(), 0);
    EXPECT_TRUE(server_link_log().sent.empty());

    window.new_game.setSelected(true);
    window.fields[kModRow]->setText("x.zkm\nkick bob");
    window.apply();
    const Lines& sent = server_link_log().sent;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("set mod x.zkm", 0), 0u) << sent[0];
    EXPECT_EQ(sent[0].find('\n'), sent[0].size() - 1) << "a line break in a field never starts a line of its own";
    EXPECT_EQ(sent[1], "reset\n");
}

}  // namespace
