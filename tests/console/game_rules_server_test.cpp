// The Game Rules window in a server match, on the real rules and the console's own setters, with the link's
// lines recorded: nothing changed sends only the new game, and a field's text stays inside its one line. (The
// changes reaching the stand-in game server are tests/program/rules_window_server_test.cpp's.)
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

constexpr int kModRow = 0;

class RulesInAServerMatch : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        play_in_server_match(true);
        server_link_log().sent.clear();
    }
    void TearDown() override
    {
        play_in_server_match(false);
        ConsoleTest::TearDown();
    }

    gcn::Container top;
};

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
