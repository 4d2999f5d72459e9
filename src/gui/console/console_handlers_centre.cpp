// The /centerprint handler: the centre message in a local match.
#include "gui/console/console_dispatch.h"
#include "gui/console/console_handlers.h"
#include "gui/overlay/centre_message.h"
#include "match/world/players.h"
#include "particles/palette.h"

namespace {
constexpr int CENTERPRINT_FONT = 2;
constexpr int CENTERPRINT_SECONDS = 3;
}  // namespace

void cmd_centerprint(const char16_t* args, const ConsoleCall& call)
{
    const int game_type = console_game_type();
    if (game_type == 1) {
        // The server match sends it to the room through the game-server session.
        console_not_built(args, call);
        return;
    }
    if (game_type != 0) return;
    char text[1024];
    console_arg_narrow(args, text, sizeof text);
    set_centerprint(CENTERPRINT_FONT, COLOUR_TEXT, CENTERPRINT_SECONDS, text, "", "", 0, 0,
                    get_client_state()->frame_tick);
}
