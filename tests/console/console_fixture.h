#pragma once
// The chat fixture of tests/gui with a local match on the real physics world in the case's folder (the
// mods copied into "data/mod", empty "replay" and "data/shader" folders), the match's printer on the chat,
// and a game-server link that records the lines sent while a case says it is up.
#include <string>
#include <vector>

#include "gui_fixture.h"

struct ServerLinkLog {
    bool up = false;
    std::vector<std::string> sent;
};
ServerLinkLog& server_link_log();

class ConsoleTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A server match (game type 1) with the link up, or a local match with none.
void play_in_server_match(bool server);
