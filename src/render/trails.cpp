/*
 * Keeps, ages and draws the motion trails of up to two players. Two parallel arrays, trails and
 * textures, share the slot numbers that index_of works out. Each simulated frame update_trails
 * adds segments from physics body positions, and draw_trails later hands the stored vertices to
 * OpenGL. init_trails has to run before load_player_trails can give a trail a texture, since
 * loading goes into the objects it makes. The shop functions borrow player 0's trails by swapping
 * their lives and putting them back.
 */
#include "render/trails.h"

#include <GL/glew.h>

#include <ode/ode.h>

#include <string>

#include "match/world/players.h"
#include "particles/customs_folder.h"
#include "particles/customs_texture_choice.h"
#include "particles/palette.h"
#include "render/texture.h"

namespace {

Trail trails[TRAIL_PLAYERS * TRAILS_PER_PLAYER];
Texture* textures[TRAIL_PLAYERS * TRAILS_PER_PLAYER] = {};
int shop_lives[TRAILS_PER_PLAYER] = {};
bool shop_active = false;

constexpr int kShopLife = 300;

// Slots run player by player: player 1, k 2 gives 4 * 1 + 2 = 6. A number outside either range
// gives -1, which callers with unchecked input must test before indexing.
int index_of(int player, int k)
{
    return player >= 0 && player < TRAIL_PLAYERS && k >= 0 && k < TRAILS_PER_PLAYER ? TRAILS_PER_PLAYER * player + k : -1;
}

// Caps the match's player count at the two players that have slots, so the loops below can index
// without testing for -1. With no world it is 0 and nothing is updated or drawn.
int players_with_trails()
{
    const WorldState* w = get_world();
    const int n = w != nullptr ? w->num_players : 0;
    return n < TRAIL_PLAYERS ? n : TRAIL_PLAYERS;
}

bool body_position(const PlayerRecord* p, int body, float out[3])
{
    if (p == nullptr || p->body[body] == nullptr) return false;
    const dReal* at = dBodyGetPosition(p->body[body]);
    for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(at[k]);
    return true;
}

void draw_one(const Trail& trail, Texture* texture)
{
    if (trail.live_count() <= 1 || !trail.enabled || !trail.visible) return;
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    const TrailVertex* v = trail.vertices();
    constexpr GLsizei stride = sizeof(TrailVertex);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The pointers step through one interleaved TrailVertex array; with a buffer object bound to
    // GL_ARRAY_BUFFER, OpenGL would take them as offsets into it instead.
    glColorPointer(4, GL_FLOAT, stride, &v->r);
    glTexCoordPointer(2, GL_FLOAT, stride, &v->u);
    glVertexPointer(3, GL_FLOAT, stride, &v->x);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    // Drops fragments with alpha 0.14 or less; the 0.15 that load_player_trails sets at end B lies
    // just above it.
    glAlphaFunc(GL_GREATER, 0.14f);
    if (trail.textured && texture != nullptr) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // Four vertices a segment, so 5 live ones draw 20.
    glDrawArrays(GL_QUADS, 0, 4 * trail.live_count());
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glShadeModel(GL_FLAT);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
}

}  // namespace

Trail* get_trail(int player, int k)
{
    const int i = index_of(player, k);
    return i >= 0 ? &trails[i] : nullptr;
}

void init_trails()
{
    for (int i = 0; i < TRAIL_PLAYERS * TRAILS_PER_PLAYER; ++i) {
        trails[i].reset();
        // An existing object is kept, so a second call leaks nothing.
        if (textures[i] == nullptr) textures[i] = new Texture();
    }
}

void destroy_trails()
{
    for (int i = 0; i < TRAIL_PLAYERS * TRAILS_PER_PLAYER; ++i) {
        if (textures[i] != nullptr) textures[i]->release();
        delete textures[i];
        textures[i] = nullptr;
        // Without its texture a trail keeps only its colour, if it has one, until its player's looks load again.
        trails[i].textured = false;
    }
}

int trail_texture_count()
{
    int n = 0;
    for (const Texture* t : textures) n += t != nullptr ? 1 : 0;
    return n;
}

void reset_trails()
{
    for (Trail& t : trails) t.reset();
}

void update_trails()
{
    for (int p = 0; p < players_with_trails(); ++p) {
        const PlayerRecord* player = get_player(p);
        for (int k = 0; k < TRAILS_PER_PLAYER; ++k) {
            Trail& trail = trails[index_of(p, k)];
            float a[3], b[3];
            // A segment needs both end bodies, but ageing goes on without them.
            if (body_position(player, trail_ends[k].a, a) && body_position(player, trail_ends[k].b, b))
                trail.add_segment(a, b, 1.0f);
            trail.age(1);
        }
    }
}

void draw_trails()
{
    for (int p = 0; p < players_with_trails(); ++p)
        for (int k = 0; k < TRAILS_PER_PLAYER; ++k) draw_one(trails[index_of(p, k)], textures[index_of(p, k)]);
}

int load_trail_texture(int n, int k)
{
    const int i = index_of(n, k);
    const PlayerRecord* p = get_player(n);
    std::string dir;
    // A player without a folder of its own (its name was refused) has no trail textures, and nothing to report.
    if (i < 0 || p == nullptr || textures[i] == nullptr || p->custom_folder[0] == '\0' ||
        customs_folder_path("load_trail_texture", p->custom_folder, dir) != 0)
        return 1;
    return textures[i]->load(dir.c_str(), customs_texture_name(CUSTOMS_SLOT_TRAIL, k, nullptr).c_str(), false) ? 0 : 1;
}

void load_player_trails(int n)
{
    const PlayerRecord* p = get_player(n);
    if (p == nullptr || index_of(n, 0) < 0) return;
    for (int k = 0; k < TRAILS_PER_PLAYER; ++k) {
        Trail& trail = trails[index_of(n, k)];
        // The flag is tested first, so a value of 1 skips the file load.
        trail.textured = p->customs.default_trail_textures[k] != 1 && load_trail_texture(n, k) == 0;
        bool coloured = false;
        if (trail.textured) {
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            trail.set_colours(white, white);
        } else if (p->customs.trail_colours[k] != 0) {
            float rgb[3];
            colour_rgb(p->customs.trail_colours[k], rgb);
            const float a[4] = {rgb[0], rgb[1], rgb[2], 0.6f};
            const float b[4] = {rgb[0], rgb[1], rgb[2], 0.15f};
            trail.set_colours(a, b);
            coloured = true;
        }
        trail.enabled = trail.textured || coloured;
    }
}

void shop_trails()
{
    for (int k = 0; k < TRAILS_PER_PLAYER; ++k) {
        Trail& trail = trails[index_of(0, k)];
        if (!trail.enabled) {
            const float a[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            const float b[4] = {1.0f, 1.0f, 1.0f, 0.55f};
            trail.set_colours(a, b);
            trail.enabled = true;
        }
        // A second shop start keeps the lives saved by the first.
        if (!shop_active) shop_lives[k] = trail.life;
        trail.life = kShopLife;
    }
    // Set after the loop: set inside it, only trail 0's life would be saved on the first start.
    shop_active = true;
}

// Gives back lives only; the colours and enabled flags that shop_trails set are left as they are.
void restore_shop_trails()
{
    if (!shop_active) return;
    for (int k = 0; k < TRAILS_PER_PLAYER; ++k) trails[index_of(0, k)].life = shop_lives[k];
    shop_active = false;
}
