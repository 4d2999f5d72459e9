/*
 * Checks that the renderer's GL objects are fully released, that they can be rebuilt at other
 * window sizes, and that the texture loaders refuse bad slots and names. Each test begins with a
 * scene match, after which the graphics are built, and reads object counts, GL queries or return
 * codes around the calls under test. The two rebuilding tests run release, init and then
 * set_projection_fov(), and end with graphics ready, because this state is shared by the whole
 * process.
 */
#include "render/graphics_setup.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <vector>

#include "render/camera_world.h"
#include "render/fighter_draw_looks.h"
#include "render/scene_chat.h"
#include "render/shapes.h"
#include "render/texture.h"
#include "scene_match_fixture.h"
#include "shell/base/program_options.h"

namespace {
// Must run while the Texture objects still exist, since the names are read through their pointers.
// Null slots and chat names of 0 are skipped.
std::vector<GLuint> held_texture_names()
{
    std::vector<GLuint> names;
    for (const PlayerTextures& set : player_textures) {
        for (Texture* t : set.body)
            if (t)
                names.push_back(t->texture);
        for (Texture* t : set.joint)
            if (t)
                names.push_back(t->texture);
        if (set.emblem)
            names.push_back(set.emblem->texture);
    }
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i)
        if (static_textures[i].texture)
            names.push_back(static_textures[i].texture->texture);
    if (chat_overlay_texture)
        names.push_back(chat_overlay_texture);
    if (chat_framebuffer_texture)
        names.push_back(chat_framebuffer_texture);
    return names;
}

// glGetError returns one recorded error per call, so the loop reads until none is left; otherwise
// an old error would be blamed on a later check.
bool no_gl_error()
{
    bool clean = true;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        ADD_FAILURE() << "GL error 0x" << std::hex << e;
        clean = false;
    }
    return clean;
}
}  // namespace

TEST(GraphicsSetup, ReleaseDeletesEveryTextureAndFramebuffer)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    GraphicsCounts before = graphics_counts();
    // Two players with 94 each make 188.
    EXPECT_EQ(before.player_textures, 2 * (8 + 21 + 21 + 20 + 20 + 4));
    EXPECT_EQ(before.static_textures, STATIC_TEXTURE_COUNT);
    EXPECT_EQ(before.appearance_objects, 8 + 2 + 10);
    // Fill a few slots as the customisation code does, so they hold real GL textures.
    const float red[3] = {1, 0, 0}, white[3] = {1, 1, 1};
    // Three bodies of player 0 and the emblem of player 1 give the four names demanded below; with
    // an empty list the loop after the release would prove nothing.
    for (int b = 0; b < 3; ++b)
        ASSERT_EQ(apply_body_gradient(0, b, red, white), 0);
    make_emblem_texture(1, red, white);
    // Only names that were bound are textures to GL; those must be gone after the release.
    std::vector<GLuint> names;
    for (GLuint n : held_texture_names())
        if (glIsTexture(n))
            names.push_back(n);
    // Copied now, as the checks after the release need the old names.
    GLuint fbo = chat_framebuffer, depth = chat_framebuffer_depth;
    ASSERT_GE(names.size(), size_t(4));

    free_render_graphics();
    EXPECT_FALSE(graphics_ready());
    GraphicsCounts after = graphics_counts();
    EXPECT_EQ(after.player_textures, 0);
    EXPECT_EQ(after.static_textures, 0);
    EXPECT_EQ(after.chat_objects, 0);
    EXPECT_EQ(after.appearance_objects, 0);
    for (GLuint n : names)
        EXPECT_FALSE(glIsTexture(n)) << "texture " << n << " still exists after free_render_graphics";
    if (fbo) {
        EXPECT_FALSE(glIsFramebufferEXT(fbo));
    }
    if (depth) {
        EXPECT_FALSE(glIsRenderbufferEXT(depth));
    }
    EXPECT_TRUE(no_gl_error());

    // Shows that a release is not final, and leaves working graphics for the next test.
    init_render_graphics();
    set_projection_fov(50.0f);
    EXPECT_TRUE(graphics_ready());
    EXPECT_EQ(graphics_counts().player_textures, before.player_textures);
}

TEST(GraphicsSetup, TenVideoModeRebuildsWithoutGlErrors)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    const GraphicsCounts first = graphics_counts();
    const int sizes[][2] = {{800, 600}, {960, 540}, {640, 480}, {1024, 576}, {960, 540}};
    // Ten rounds go through the five sizes twice, and no two neighbouring rounds share a size.
    // Counts must equal the first build each time, so an object left over or missing shows up in
    // its own round.
    for (int i = 0; i < 10; ++i) {
        const int* s = sizes[i % 5];
        // The release comes before the mode change and the build after it, so no GL object has to
        // survive the switch.
        free_render_graphics();
        ASSERT_EQ(reset_scene_video_mode(s[0], s[1]), 0) << "rebuild " << i;
        init_render_graphics();
        set_projection_fov(50.0f);
        ASSERT_TRUE(graphics_ready());
        draw_scene_frame();
        EXPECT_TRUE(no_gl_error()) << "rebuild " << i;
        GraphicsCounts now = graphics_counts();
        EXPECT_EQ(now.player_textures, first.player_textures);
        EXPECT_EQ(now.static_textures, first.static_textures);
        EXPECT_EQ(now.chat_objects, first.chat_objects);
        EXPECT_EQ(now.appearance_objects, first.appearance_objects);
        // Something was drawn at the new size.
        EXPECT_GT(count_pixels(0, 0, s[0], s[1], [](Rgb c) { return c.r < 200 || c.g < 200 || c.b < 200; }), 1000);
    }
    // Returns to the size from which other tests work out their pixel positions.
    free_render_graphics();
    ASSERT_EQ(reset_scene_video_mode(scene_test_width, scene_test_height), 0);
    init_render_graphics();
    set_projection_fov(50.0f);
}

TEST(GraphicsSetup, TextureSlotLoadersRefuseBadSlotsAndNamesThatLeaveTheFolder)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    // Slots that do not exist.
    EXPECT_EQ(load_body_texture(2, 0, "data/textures"), 1);
    EXPECT_EQ(load_body_texture(0, 21, "data/textures"), 1);
    EXPECT_EQ(load_joint_texture(0, -1, "data/textures"), 1);
    const float a[3] = {1, 0, 0}, b[3] = {0, 0, 1};
    EXPECT_EQ(apply_body_gradient(0, 21, a, b), 1);
    // A name from a customisation record stays a bare name in its folder; nothing is empty.
    EXPECT_EQ(load_ground_texture(0, "data/textures", ""), 1);
    EXPECT_EQ(load_dq_texture(0, "data/textures", nullptr), 1);
    EXPECT_EQ(load_icon_texture(0, nullptr, "custom"), 1);
    // The shipped images load into their slots.
    EXPECT_EQ(load_ground_texture(0, "data/textures", "ground"), 0);
    EXPECT_TRUE(texture_loaded(player_textures[0].ground));
    // "../textures/dq" would reach data/textures/dq.tga through the parent folder; as a bare name it
    // names no file, so the slot stays empty.
    EXPECT_EQ(load_dq_texture(1, "data/textures", "../textures/dq"), 1);
    EXPECT_FALSE(texture_loaded(player_textures[1].dq));
    // The same slot takes the plain name, so the refusal above was about the path.
    EXPECT_EQ(load_dq_texture(1, "data/textures", "dq"), 0);
}
