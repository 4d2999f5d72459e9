/*
 * Builds and releases everything the renderer ties to a GL context, and fills the players' texture
 * slots in between. init_render_graphics creates empty texture objects, which the loaders later
 * fill by body, joint or image name; before it runs, or after free_render_graphics, those slots
 * are null and the loaders return 1. The ready flag makes a second release do nothing. The small
 * drawing helpers at the end skip a static texture whose index is out of range or whose object is
 * absent.
 */
#include "render/graphics_setup.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "match/world/players.h"
#include "render/bump_mesh.h"
#include "render/draw_colour.h"
#include "render/fighter_draw_looks.h"
#include "render/flames.h"
#include "render/scene_chat.h"
#include "render/shader/shader_renderer.h"
#include "render/shapes.h"
#include "render/text.h"
#include "render/texture.h"
#include "render/trails.h"
#include "shell/base/safe_name.h"

namespace {
// Set once the main resources exist, and cleared by the release; it does not depend on bump
// mapping.
bool ready = false;

// The array length is deduced from the argument, so one template serves the head frames, bodies
// and joints. Old pointers are overwritten without being deleted, so a set must be released before
// it is made again.
template <int N>
void make_all(Texture* (&slots)[N])
{
    for (Texture*& t : slots)
        t = new Texture();
}

template <int N>
void delete_all(Texture* (&slots)[N])
{
    // release() comes before delete, while the object still exists to give up its GL texture.
    // Nulling the slot afterwards lets the loaders and graphics_counts see that it is empty.
    for (Texture*& t : slots) {
        if (t)
            t->release();
        delete t;
        t = nullptr;
    }
}

void delete_one(Texture*& t)
{
    if (t)
        t->release();
    delete t;
    t = nullptr;
}

// Accepts players 0 and 1 only. Unlike get_player_textures, it does not map a ghost copy to its
// owner, so loading for a ghost index fails.
PlayerTextures* set_of(int p) { return p == 0 || p == 1 ? &player_textures[p] : nullptr; }

// Turns the texture's true-on-success into the 0-on-success of the public loaders, and gives 1 for
// a missing object, folder or name.
int load_into(Texture* t, const char* folder, const char* name, bool white_under_alpha)
{
    if (!t || !folder || !name)
        return 1;
    return t->load(folder, name, white_under_alpha) ? 0 : 1;
}

// The definition's name doubles as the image's file name; null when the body has no definition or
// no name.
const char* body_name(int p, int b)
{
    const BodyDef* def = player_body_def(p, b);
    return def && def->name ? def->name : nullptr;
}

const char* joint_name_of(int p, int j)
{
    const JointDef* def = player_joint_def(p, j);
    return def && def->name ? def->name : nullptr;
}
}  // namespace

void init_render_graphics()
{
    // Every video mode makes a new GL context: the extension entry points (framebuffers, multitexture)
    // are looked up again for it before anything uses them.
    GLenum glew = glewInit();
    if (glew != GLEW_OK)
        std::fprintf(stderr, "init_render_graphics: %s\n", reinterpret_cast<const char*>(glewGetErrorString(glew)));
    init_shape_resources();
    // Only the objects are made here; the images come later through the loaders.
    for (PlayerTextures& set : player_textures) {
        make_all(set.head_frames);
        make_all(set.body);
        make_all(set.body_bump);
        make_all(set.joint);
        make_all(set.joint_bump);
        set.emblem = new Texture();
        set.icon = new Texture();
        set.dq = new Texture();
        set.ground = new Texture();
    }
    load_static_textures();
    // The clear colour is state of the GL context, so a new context has to be given it again.
    set_clear_colour_rgb(clear_colour);
    init_shader_renderer();
    // Missing fonts end the program, whereas missing bump mapping further down only turns that
    // feature off.
    if (init_font_ttf() != 0) {
        std::fprintf(stderr, "Failed to load fonts\n");
        std::exit(1);
    }
    init_chat_overlay();
    init_chat_framebuffer();
    init_screen_textures();
    init_trails();
    init_flames();
    // Set before the bump mapping check, because that check can return early and
    // free_render_graphics must still release what was built above.
    ready = true;
    bump_mapping_available = bump_extensions_present() != 0;
    if (!bump_mapping_available) {
        std::fprintf(stderr, "Extensions for bump mapping unsupported\n");
        return;
    }
    build_normalisation_cube_map();
    init_bump_meshes();
}

void free_render_graphics()
{
    // Without a completed init there is nothing to release, so calling this twice or before the
    // first init has no effect.
    if (!ready)
        return;
    free_shape_resources();
    release_shader_renderer();
    close_fonts();
    for (PlayerTextures& set : player_textures) {
        delete_all(set.head_frames);
        delete_all(set.body);
        delete_all(set.body_bump);
        delete_all(set.joint);
        delete_all(set.joint_bump);
        delete_one(set.emblem);
        delete_one(set.icon);
        delete_one(set.dq);
        delete_one(set.ground);
    }
    free_static_textures();
    free_chat_overlay();
    free_chat_framebuffer_texture();
    free_screen_textures();
    destroy_trails();
    free_flames();
    // Called even when bump mapping was unavailable and init_bump_meshes never ran.
    free_bump_meshes();
    ready = false;
}

bool graphics_ready() { return ready; }

GraphicsCounts graphics_counts()
{
    GraphicsCounts c = {};
    for (PlayerTextures& set : player_textures) {
        // Counts texture objects, not loaded images. With 21 bodies and 20 joints a set holds 8 +
        // 42 + 40 + 4 = 94, so both sets give 188 after init and 0 after the release.
        auto count = [&](Texture* t) { c.player_textures += t ? 1 : 0; };
        for (Texture* t : set.head_frames) count(t);
        for (Texture* t : set.body) count(t);
        for (Texture* t : set.body_bump) count(t);
        for (Texture* t : set.joint) count(t);
        for (Texture* t : set.joint_bump) count(t);
        count(set.emblem);
        count(set.icon);
        count(set.dq);
        count(set.ground);
    }
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i)
        c.static_textures += static_textures[i].texture ? 1 : 0;
    c.appearance_objects = trail_texture_count() + flame_object_count();
    // Each chat resource that exists adds one, so this lies between 0 and 5.
    c.chat_objects = (chat_overlay_texture ? 1 : 0) + (chat_overlay_surface ? 1 : 0) + (chat_framebuffer ? 1 : 0) +
                     (chat_framebuffer_texture ? 1 : 0) + (chat_framebuffer_depth ? 1 : 0);
    return c;
}

int load_body_texture(int p, int b, const char* folder)
{
    PlayerTextures* s = set_of(p);
    // The range check comes first because b indexes both the texture slots and, through body_name,
    // the body definitions.
    if (!s || b < 0 || b >= NUM_BODIES)
        return 1;
    return load_into(s->body[b], folder, body_name(p, b), false);
}

int load_body_bump_texture(int p, int b, const char* folder)
{
    PlayerTextures* s = set_of(p);
    const char* name = body_name(p, b);
    if (!s || b < 0 || b >= NUM_BODIES || !name)
        return 1;
    // The joined name is a temporary that lives until the end of this statement, long enough for
    // the load to read it.
    return load_into(s->body_bump[b], folder, (std::string(name) + "_bump").c_str(), false);
}

int load_joint_texture(int p, int j, const char* folder)
{
    PlayerTextures* s = set_of(p);
    const char* name = joint_name_of(p, j);
    if (!s || j < 0 || j >= NUM_JOINTS || !name)
        return 1;
    // Joint images carry the prefix "j_", and their bump maps the suffix "_bump" as well, which
    // keeps them apart from body images in the same folder.
    return load_into(s->joint[j], folder, (std::string("j_") + name).c_str(), false);
}

int load_joint_bump_texture(int p, int j, const char* folder)
{
    PlayerTextures* s = set_of(p);
    const char* name = joint_name_of(p, j);
    if (!s || j < 0 || j >= NUM_JOINTS || !name)
        return 1;
    return load_into(s->joint_bump[j], folder, (std::string("j_") + name + "_bump").c_str(), false);
}

int load_icon_texture(int p, const char* sub, const char* folder)
{
    PlayerTextures* s = set_of(p);
    std::string path;
    // The sub-folder is outside text: it must stay a bare name inside the folder.
    if (!s || !folder || !sub || safe_path_in(folder, sub, path) != 0)
        return 1;
    return load_into(s->icon, path.c_str(), "icon", false);
}

// The dq and ground image names come from a player's customisation (files, peers): bare names only.
int load_dq_texture(int p, const char* folder, const char* name)
{
    PlayerTextures* s = set_of(p);
    std::string bare = name ? safe_bare_name(name) : std::string();
    // An empty name, whether passed as null or refused by safe_bare_name, returns 1 without
    // touching the texture already in the slot.
    return s && !bare.empty() ? load_into(s->dq, folder, bare.c_str(), false) : 1;
}

int load_ground_texture(int p, const char* folder, const char* name)
{
    PlayerTextures* s = set_of(p);
    std::string bare = name ? safe_bare_name(name) : std::string();
    // The one loader here that passes true for white_under_alpha.
    return s && !bare.empty() ? load_into(s->ground, folder, bare.c_str(), true) : 1;
}

int apply_body_gradient(int p, int b, const float colour1[3], const float colour2[3])
{
    PlayerTextures* s = set_of(p);
    const BodyDef* def = player_body_def(p, b);
    if (!s || b < 0 || b >= NUM_BODIES || !s->body[b] || !def)
        return 1;
    // The gradient is generated into the existing texture object, so no image needs to be loaded
    // first. The body's shape is handed on, and the last argument is true for bodies 19 and 20
    // alone.
    s->body[b]->make_gradient(colour1, colour2, def->shape, b == 19 || b == 20);
    return 0;
}

int make_emblem_texture(int p, const float colour1[3], const float colour2[3])
{
    PlayerTextures* s = set_of(p);
    if (s && s->emblem)
        s->emblem->make_two_tone(colour1, colour2);
    return 1;
}

void draw_texture_2d(Texture* t, float x, float y, float sx, float sy)
{
    if (!t)
        return;
    // Read before drawing, since draw_2d leaves the depth test on. It is switched off again only
    // if it was off, so callers in the 3D pass keep theirs.
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    t->draw_2d(x, y, sx, sy);
    if (!depth)
        glDisable(GL_DEPTH_TEST);
}

void draw_static_texture_at(int i, float x, float y)
{
    if (i >= 0 && i < STATIC_TEXTURE_COUNT && static_textures[i].texture)
        static_textures[i].texture->draw_at(x, y);
}

void draw_static_texture_scaled(int i, float x, float y, float s)
{
    // Goes through draw_texture_2d to preserve the depth test, with the same scale on both axes;
    // draw_static_texture_at calls the texture directly.
    if (i >= 0 && i < STATIC_TEXTURE_COUNT && static_textures[i].texture)
        draw_texture_2d(static_textures[i].texture, x, y, s, s);
}

void draw_static_texture_3d(int i, float x, float y, float z, bool multiply)
{
    if (i >= 0 && i < STATIC_TEXTURE_COUNT && static_textures[i].texture)
        static_textures[i].texture->draw_quad_3d(x, y, z, 1.0f, multiply);
}
