#include "match/turn/bout_list.h"
#include <cstring>
#include <string>
#include "match/host.h"
#include "match/turn/selection.h"
#include "match/world/players.h"

namespace {
BoutEntry shown[MAX_BOUTS];
BoutEntry pending[MAX_BOUTS];
}  // namespace

BoutEntry* get_bout_entry(int i) { return i >= 0 && i < MAX_BOUTS ? &shown[i] : nullptr; }
BoutEntry* get_bout_list() { return shown; }
BoutEntry* get_bout_list_pending() { return pending; }
void clear_bout_list() { memset(shown, 0, sizeof shown); }

int find_my_bout_index() {
    int n = get_world()->num_players;
    int me = get_client_state()->my_client_id;
    for (int i = 0; i < n && i < MAX_BOUTS; ++i)
        if (shown[i].id == me) return i;
    return -1;
}

void find_own_player() {
    ClientState* c = get_client_state();
    int n = get_world()->num_players;
    for (int i = 0; i < n && i < MAX_BOUTS; ++i) {
        if (shown[i].id == 0) {
            c->my_player = -1;
            return;
        }
    }
    c->my_player = find_my_bout_index();
    if (c->my_player >= 0) pick_player(c->my_player);
}

void show_vs_banner() {
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    int n = w->num_players;
    std::string text;
    if (n == 2) {
        text = std::string(shown[0].name) + "\nvs\n" + shown[1].name;
    } else {
        std::string line;
        for (int k = 0; k < n && k < 2; ++k) {
            int i = w->team_order[k] >= 0 && w->team_order[k] < MAX_BOUTS ? w->team_order[k] : k;
            if (k > 0) {
                int prev = w->team_order[k - 1];
                PlayerRecord* a = get_player(prev);
                PlayerRecord* b = get_player(i);
                bool same_team = w->num_teams > 1 && a && b && a->team == b->team;
                line += same_team ? " & " : " vs. ";
            }
            line += shown[i].name;
        }
        // Over two lines: the text moves on once it passes half of its length.
        size_t half = line.size() / 2;
        size_t cut = line.find(' ', half);
        text = cut == std::string::npos ? line : line.substr(0, cut) + "\n" + line.substr(cut + 1);
    }
    match_host()->shout(text.c_str());
    c->banner_shown = 1;
}
