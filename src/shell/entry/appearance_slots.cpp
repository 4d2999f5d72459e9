// The appearance's answers: to the match (the customisation records, the trails, what downloads brought),
// to the renderer (flames, trails, the players' blood colours) and to the platform (the players' textures
// after a video reset).
#include <string>

#include "gui/console/console_appearance.h"
#include "match/host.h"
#include "online/web/download_queue.h"
#include "render/customs_textures.h"
#include "render/flames.h"
#include "render/host.h"
#include "render/player_customs.h"
#include "render/trails.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

namespace {

// The user's own interface textures come from the account's customisation folder.
void load_user_texture_set() { load_user_textures(match_host()->account_name()); }

// The frame's look at what the download thread brought: new customisation files reload the players' textures
// and the user's interface textures; a new flame cache loads the flames last chosen again.
void take_downloads()
{
    if (take_customs_downloaded() != 0) {
        refresh_player_textures();
        load_user_texture_set();
    }
    if (take_flames_downloaded() != 0) {
        match_host()->echo_message("download of flames cache complete", HOST_MSG_INGAME);
        reapply_loaded_flames();
    }
    show_download_messages();
}

}  // namespace

void fill_appearance_slots(const Hosts& hosts)
{
    MatchHost& m = *hosts.match;
    m.update_trails = update_trails;
    m.reset_trails = reset_trails;
    m.apply_received_customs = apply_received_customs;
    m.clear_all_customs = clear_all_customs;
    m.customs_line = receive_customs_line;
    m.shop_trails = shop_trails;
    m.customs_downloaded = take_downloads;

    RenderHost& r = *hosts.render;
    r.update_flames = update_flames;
    r.draw_trails = draw_trails;
    r.draw_flames = draw_flames;
    r.blood_colour_of_player = blood_colour_of_player;

    hosts.app->refresh_player_textures = refresh_player_textures;
}
