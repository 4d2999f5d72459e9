#include "scene_match_fixture.h"

#include <cstring>

#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/camera_world.h"
#include "render/draw_colour.h"
#include "render/graphics_setup.h"
#include "render/host.h"
#include "render/scene_frame.h"
#include "shell/base/base_host.h"
#include "shell/base/program_options.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

namespace {
void drawing_frame(int) { draw_frame(get_match_rules(), nullptr); }
}  // namespace

int ensure_scene_graphics()
{
    static int built_on = -1;
    if (open_scene_window() != 0)
        return 1;
    if (graphics_ready() && built_on != scene_context_generation)
        free_render_graphics();  // its GL names died with the old context; deleting them again is harmless
    if (!graphics_ready()) {
        init_render_graphics();
        set_projection_fov(50.0f);
        built_on = scene_context_generation;
    }
    // Tests clear to opaque white for their probes; the game clears with alpha 0, which the cached
    // chat panels rely on to stay see-through. Every scene test starts from the game's clear colour.
    set_clear_colour_rgb(clear_colour);
    return graphics_ready() ? 0 : 1;
}

int start_scene_match(int dojo_type, int dojo_size)
{
    // The match reaches the renderer (blood drops, the camera) through the program's own render slots.
    reset_match_host();
    static AppCallbacks callbacks{};
    fill_render_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
    if (init_game() != 0)
        return 1;
    ClientState* c = get_client_state();
    c->replay_mode = 0;
    c->game_type = 0;
    MatchRules r;
    std::memset(&r, 0, sizeof r);
    apply_default_rules(0, &r);
    *get_local_rules() = r;
    if (new_match(0, 0, get_local_rules(), 0) != 0)
        return 1;
    // A start shows player 0's ghost preview; the scene tests draw the match without one.
    end_ghost_preview();
    // The rules of the running match (the mod's defaults may have replaced the local copy's dojo).
    get_match_rules()->dojotype = dojo_type;
    get_match_rules()->dojosize = dojo_size;
    return 0;
}

void draw_scene_frame()
{
    run_scene_frame(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value, drawing_frame, 0);
}

void world_to_window(const double p[3], int& x, int& y)
{
    double s[3] = {0, 0, 0};
    project_current(p, s);
    x = int(s[0]);
    y = option_table[OPT_HEIGHT].value - 1 - int(s[1]);
}

namespace {
// Every suite that drew releases the graphics when it ends, so no other suite of this binary finds
// (or re-opens over) fonts and textures it did not make.
struct ReleaseAfterSuite : testing::EmptyTestEventListener {
    void OnTestSuiteEnd(const testing::TestSuite&) override
    {
        if (graphics_ready() && SDL_GetVideoSurface())
            free_render_graphics();
    }
};
const bool release_listener_added = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ReleaseAfterSuite);
    return true;
}();
}  // namespace
