/*
 * Keeps one shared record that is zeroed and then given -1 where 0 would name a player.
 */
#include "match/turn/server_game_info.h"

#include <cstring>

namespace {
ServerGameInfo info;
}  // namespace

ServerGameInfo* get_server_game_info() { return &info; }

void clear_server_game_info()
{
    std::memset(&info, 0, sizeof info);
    for (int i = 0; i < 2; ++i) {
        info.winners[i] = info.losers[i] = -1;
        info.winner_members[i].id = -1;
    }
}
