#include "scene_match_fixture.h"

#include <cstring>

#include "match/match_host.h"
#include "match/match_rules.h"
#include "match/new_match.h"
#include "match/players.h"
#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "render/scene_frame.h"
#include "render/scene_host.h"
#include "shell/program_options.h"

namespace {
void drawing_frame(int) { draw_frame(get_match_rules(), nullptr); }
}  // namespace

int ensure_scene_graphics()
{
    if (open_scene_window() != 0)
        return 1;
    if (!graphics_ready()) {
        init_graphics();
        set_projection_fov(50.0f);
    }
    return graphics_ready() ? 0 : 1;
}

int start_scene_match()
{
    reset_match_host();
    install_scene_host(match_host());
    if (init_game() != 0)
        return 1;
    ClientState* c = get_client_state();
    c->replay_mode = 0;
    c->game_type = 0;
    MatchRules r;
    std::memset(&r, 0, sizeof r);
    apply_default_rules(0, &r);
    *get_local_rules() = r;
    return new_match(0, 0, get_local_rules(), 0);
}

void draw_scene_frame()
{
    run_scene_frame(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value, drawing_frame, 0);
}

void world_to_window(const double p[3], int& x, int& y)
{
    double s[3] = {0, 0, 0};
    project_to_screen(p, s);
    x = int(s[0]);
    y = option_table[OPT_HEIGHT].value - 1 - int(s[1]);
}
