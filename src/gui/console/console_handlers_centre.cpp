// The /centerprint handler: the centre message here in a local match, the room's in a server match.
#include "gui/console/console_dispatch.h"
#include "gui/console/console_handlers.h"
#include "gui/overlay/centre_message.h"
#include "match/world/players.h"
#include "online/client_lines.h"
#include "particles/palette.h"

namespace {
constexpr int CENTERPRINT_FONT = 2;
constexpr int CENTERPRINT_SECONDS = 3;
}  // namespace

void cmd_centerprint(const char16_t* args, const ConsoleCall&)
{
    const int game_type = console_game_type();
    if (game_type != 0 && game_type != 1) return;
    char text[1024];
    console_arg_narrow(args, text, sizeof text);
    if (game_type == 1) {
        console_send_on_tab(format_client_line("centerprint", text));
        return;
    }
    set_centerprint(CENTERPRINT_FONT, COLOUR_TEXT, CENTERPRINT_SECONDS, text, "", "", 0, 0,
                    get_client_state()->frame_tick);
}
