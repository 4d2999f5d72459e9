/*
 * Owns the particle contexts and flame textures of two players and advances the flames from the
 * fighters' current bodies. init_flames must run first, since it creates the contexts and empty
 * texture objects that loading and updating need. Each update copies a fighter's body poses out of
 * the physics engine once and feeds them to that player's slots. The flag it leaves behind tells
 * the drawing whether there is anything to show.
 */
#include "render/flames.h"

#include <GL/glew.h>

#include <ode/ode.h>

#include <cstdio>
#include <memory>
#include <string>

#include "match/world/players.h"
#include "particles/customs_folder.h"
#include "particles/customs_texture_choice.h"
#include "render/texture.h"

namespace {

// Laid out player by player: with five slots each, player 1's slot 2 is at index 7.
std::unique_ptr<PAPI::ParticleEngine> contexts[FLAME_PLAYERS * CUSTOMS_FLAMES];
Texture* textures[FLAME_PLAYERS] = {};
bool emitted = false;

bool has_gl_name(const Texture* t) { return t != nullptr && t->texture != 0; }

bool load_from(Texture* t, const char* function, const char* folder)
{
    std::string dir;
    // A nonzero result means no usable folder path, and nothing is loaded.
    if (customs_folder_path(function, folder, dir) != 0) return false;
    return t->load(dir.c_str(), customs_texture_name(CUSTOMS_SLOT_FLAME, 0, nullptr).c_str(), false);
}

void copy_pose(dGeomID geom, dBodyID body, FlameBody& out)
{
    out = FlameBody{};
    // The rotation is three rows of four values, so elements 0, 5 and 10 form the identity's
    // diagonal. A missing body keeps this pose at the origin.
    out.rot[0] = out.rot[5] = out.rot[10] = 1.0f;
    if (body == nullptr) return;
    const dReal* p = dBodyGetPosition(body);
    const dReal* r = dBodyGetRotation(body);
    for (int k = 0; k < 3; ++k) out.pos[k] = static_cast<float>(p[k]);
    for (int k = 0; k < 12; ++k) out.rot[k] = static_cast<float>(r[k]);
    if (geom == nullptr) return;
    switch (dGeomGetClass(geom)) {
    case dSphereClass:
        out.shape = FLAME_SHAPE_SPHERE;
        out.radius = static_cast<float>(dGeomSphereGetRadius(geom));
        break;
    case dBoxClass: {
        dVector3 lengths;
        dGeomBoxGetLengths(geom, lengths);
        out.shape = FLAME_SHAPE_BOX;
        for (int k = 0; k < 3; ++k) out.lengths[k] = static_cast<float>(lengths[k]);
        break;
    }
    // Shapes other than spheres and boxes, capsules for instance, count as a point and get no
    // dimensions.
    default: out.shape = FLAME_SHAPE_POINT; break;
    }
}

}  // namespace

void init_flames()
{
    for (auto& c : contexts) {
        c = std::make_unique<PAPI::ParticleEngine>();
        // The new group is made current because emission and drawing work on the context's current
        // group.
        c->CurrentGroup(c->GenParticleGroups(1, FLAME_CONTEXT_PARTICLES));
    }
    for (Texture*& t : textures)
        if (t == nullptr) t = new Texture();
    emitted = false;
}

void free_flames()
{
    for (Texture*& t : textures) {
        if (t != nullptr) t->release();
        delete t;
        t = nullptr;
    }
    for (auto& c : contexts) c.reset();
    // Cleared so that draw_flames returns early once the contexts are gone.
    emitted = false;
}

int flame_object_count()
{
    int n = 0;
    for (const Texture* t : textures) n += t != nullptr ? 1 : 0;
    for (const auto& c : contexts) n += c != nullptr ? 1 : 0;
    return n;
}

int load_flame_texture(int n)
{
    const PlayerRecord* p = get_player(n);
    if (n < 0 || n >= FLAME_PLAYERS || p == nullptr || textures[n] == nullptr) return 1;
    // A player without a folder of its own (or with a refused name) takes the fallback without a report.
    if (p->custom_folder[0] != '\0' && load_from(textures[n], "load_flame_texture", p->custom_folder)) return 0;
    if (load_from(textures[n], "load_flame_texture", CUSTOMS_FLAME_FALLBACK_FOLDER_NAME)) return 0;
    std::fprintf(stderr, "failed to load %s/flame.tga\n", CUSTOMS_FLAME_FALLBACK_FOLDER);
    return 1;
}

PAPI::ParticleEngine* flame_context(int player, int slot)
{
    if (player < 0 || player >= FLAME_PLAYERS || slot < 0 || slot >= CUSTOMS_FLAMES) return nullptr;
    return contexts[CUSTOMS_FLAMES * player + slot].get();
}

int gather_flame_fighter(int player, FlameFighter& out)
{
    const PlayerRecord* p = get_player(player);
    // Body 0 stands for the whole fighter: without it there is nothing to gather. Any other
    // missing body gets the default pose.
    if (p == nullptr || p->body[0] == nullptr) return 1;
    for (int b = 0; b < FLAME_BODY_COUNT; ++b) copy_pose(p->body_geom[b], p->body[b], out.bodies[b]);
    return 0;
}

void update_flames()
{
    emitted = false;
    const WorldState* w = get_world();
    for (int p = 0; p < FLAME_PLAYERS; ++p) {
        // A texture object without a GL name has no image, so that player's flames are not
        // simulated either.
        if (!has_gl_name(textures[p]) || w == nullptr || p >= w->num_players) continue;
        // Drawn once per player, so all of the player's slots share the same jitter in this step.
        const FlameJitter jitter = draw_flame_jitter();
        FlameFighter fighter;
        if (gather_flame_fighter(p, fighter) != 0) continue;
        // get_player cannot be null here, as the gathering above fails for a missing record.
        const CustomsRecord& looks = get_player(p)->customs;
        for (int k = 0; k < CUSTOMS_FLAMES; ++k) {
            PAPI::ParticleEngine* e = flame_context(p, k);
            // One emitting slot is enough to set the flag; later slots that emit nothing do not
            // clear it.
            if (e != nullptr && emit_flame(*e, looks.flames[k], fighter, jitter) != 0) emitted = true;
        }
    }
}

bool flames_emitted() { return emitted; }

Texture* flame_texture_of(int player) { return player >= 0 && player < FLAME_PLAYERS ? textures[player] : nullptr; }
