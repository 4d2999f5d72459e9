#pragma once
// The program's real wiring with a world and the game-server session it fills, reset around each case (the
// link closed, the game type local again), for the cases that speak to a server of their own.
#include <gtest/gtest.h>

#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "online/server_session.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/platform/app_callbacks.h"

class ProgramSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_match_host();
        reset_render_host();
        reset_base_host();
        reset_program_session_calls();
        fill_app_callbacks(callbacks);
        ASSERT_EQ(init_game(), 0);
    }
    void TearDown() override
    {
        close_server_link(server_session(), program_session_calls());
        server_session().target = LINK_NONE;
        get_client_state()->game_type = 0;
        reset_match_host();
        reset_render_host();
        reset_base_host();
        reset_program_session_calls();
    }
    AppCallbacks callbacks{};
};
