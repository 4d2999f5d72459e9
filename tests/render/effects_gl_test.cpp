// The stain atlas clear and the fluid-blood arrays on a real GL context, with the test's own
// framebuffer as the atlas and a stand-in for the path's blood program.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#include "effects_gl_fixture.h"
#include "render/draw_colour.h"
#include "render/shader/fluid_blood.h"
#include "render/shader/fluid_draw.h"
#include "render/shader/stain_store.h"
#include "render/world_look.h"
#include "scene_gl_fixture.h"
#include "shell/base/program_options.h"

namespace {

constexpr int kAtlasSize = 64;
GLuint atlas_framebuffer = 0;
GLuint atlas_colour = 0;

// Framebuffer name 0 stands for "no atlas", so this returns 1 and leaves the bindings alone before
// SetUp has made one and after TearDown has deleted it. On 0 the atlas is bound with a viewport of
// its own size, and bind_test_window has to undo both.
int bind_test_atlas()
{
    if (atlas_framebuffer == 0)
        return 1;
    glBindFramebuffer(GL_FRAMEBUFFER, atlas_framebuffer);
    glViewport(0, 0, kAtlasSize, kAtlasSize);
    return 0;
}

void bind_test_window()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value);
}

// Lends the stain code a 64 by 64 texture as its atlas, through the two callbacks in
// stain_atlas_access. The callbacks are plain functions, so the GL names they need live in the
// globals above and not in the fixture.
struct StainAtlasGl : testing::Test {
    int shaders = 0;
    void SetUp() override
    {
        SKIP_WITHOUT_WINDOW();
        shaders = option_table[OPT_SHADERS].value;
        glGenTextures(1, &atlas_colour);
        glBindTexture(GL_TEXTURE_2D, atlas_colour);
        // The null data only reserves storage and leaves the texels undefined, so a test has to
        // paint the atlas before it can judge a pixel.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &atlas_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, atlas_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_colour, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        stain_atlas_access = {bind_test_atlas, bind_test_window};
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped or failed. Without a window there is no
        // context for the GL calls below, and shaders was never read from the option table.
        if (!scene_window_open())
            return;
        // The callbacks go before the framebuffer does, so nothing can bind a deleted name through
        // them.
        stain_atlas_access = {nullptr, nullptr};
        option_table[OPT_SHADERS].value = shaders;
        clear_stain_store(stain_store);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &atlas_framebuffer);
        glDeleteTextures(1, &atlas_colour);
        atlas_framebuffer = atlas_colour = 0;
    }
    // Leaves red as the GL clear colour, so a later clear comes out black only if the code under
    // test sets its own colour first.
    static void paint_atlas_red()
    {
        bind_test_atlas();
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        bind_test_window();
    }
    // One pixel at (32, 32) is enough, as these tests only fill the atlas with whole clears.
    static Rgba atlas_pixel()
    {
        bind_test_atlas();
        const Rgba p = read_rgba(kAtlasSize / 2, kAtlasSize / 2);
        bind_test_window();
        return p;
    }
};

TEST_F(StainAtlasGl, ClearingEmptiesTheStoreAndTheAtlasOnlyWithShadersOn)
{
    const float at[3] = {0.12f, 0.12f, 0.0f}, along[3] = {1, 0, 0}, red[3] = {1, 0, 0};
    add_stain_splat(stain_store, at, along, 0.05f, red);
    ASSERT_FALSE(stain_store.cells.empty());
    paint_atlas_red();

    // The call with shaders off comes first because it must change nothing: the same splat and the
    // same red atlas then serve the second call.
    option_table[OPT_SHADERS].value = 0;
    clear_blood_stains();
    EXPECT_FALSE(stain_store.cells.empty()) << "nothing of the shader path is touched while it is off";
    EXPECT_EQ(atlas_pixel().r, 255);

    option_table[OPT_SHADERS].value = 1;
    clear_blood_stains();
    EXPECT_TRUE(stain_store.cells.empty() && stain_store.splats.empty() && stain_store.patches.empty());
    EXPECT_EQ(stain_store.slot_count, 0);
    const Rgba p = atlas_pixel();
    // Channels are never negative, so a sum of 0 means that each of the four is 0.
    EXPECT_EQ(p.r + p.g + p.b + p.a, 0) << "the atlas is black and clear";
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "back to the window";
    // Starts as the opposite of the expected white with alpha 0, so a query that writes nothing
    // fails the checks. The atlas was cleared to black, so this white has to be set after that
    // clear.
    GLfloat clear[4] = {0, 0, 0, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 3.0f);
    EXPECT_EQ(clear[3], 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each particle a square of its corner offsets in eye space, in its colour where its first back link
// is the particle of size 0.02 at (2, 2) and black elsewhere.
const char* kBlobVertex = R"(
void main() {
    gl_Position = gl_ProjectionMatrix * (gl_ModelViewMatrix * gl_Vertex + vec4(gl_Normal.xy, 0.0, 0.0));
    vec4 link = gl_MultiTexCoord1;
    float linked = step(0.015, link.w) * step(link.w, 0.025) * step(length(link.xy - vec2(2.0, 2.0)), 0.01);
    gl_FrontColor = vec4(gl_Color.rgb * linked, gl_Color.a);
})";
const char* kBlobFragment = R"(
void main() { gl_FragColor = gl_Color; })";

// Draws the global fluid particles with the blob program through a fixed camera. The two options
// are saved and put back because the tests switch them.
struct FluidGl : testing::Test {
    int fluid = 0, reflection = 0;
    GLuint program = 0;
    void SetUp() override
    {
        SKIP_WITHOUT_WINDOW();
        fluid = option_table[OPT_FLUID].value;
        reflection = option_table[OPT_REFLECTION].value;
        std::string error;
        program = build_test_program(kBlobVertex, kBlobFragment, error);
        ASSERT_NE(program, 0u) << error;
        init_world_look();
        reset_fluid_blood();
        const int w = option_table[OPT_WIDTH].value, h = option_table[OPT_HEIGHT].value;
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The half height is 0.5 at distance 1, so 2.5 at distance 5, where the pair is seen: (0,
        // 0) falls on the window's centre and (2, 2) lies well away from it.
        glFrustum(-0.5 * w / h, 0.5 * w / h, -0.5, 0.5, 1.0, 100.0);  // looking down -z from the origin
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The squares are to show whichever way their corners wind.
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDepthFunc(GL_LEQUAL);
    }
    void TearDown() override
    {
        if (!scene_window_open())
            return;
        reset_fluid_blood();
        option_table[OPT_FLUID].value = fluid;
        option_table[OPT_REFLECTION].value = reflection;
        // If the build failed, program is 0, which glDeleteProgram ignores.
        glDeleteProgram(program);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    static void clear()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The second particle of add_pair projects here, so this pixel is red only if that particle is
    // drawn with the right back link.
    static Rgba centre()
    {
        return read_rgba(option_table[OPT_WIDTH].value / 2, option_table[OPT_HEIGHT].value / 2);
    }
    // Two particles of one chain: the second sees the first as its back link (size 0.02).
    static void add_pair(float z)
    {
        // The particle calls below take no colour of their own, so this one has to be set before
        // them.
        set_draw_colour(1.0f, 0.0f, 0.0f, 1.0f);
        const float first[3] = {2.0f, 2.0f, z}, second[3] = {0.0f, 0.0f, z}, still[3] = {0, 0, 0};
        add_fluid_particle(first, still, 0.02f);
        // A new particle starts an empty chain while there is one, and only then joins the
        // nearest. These fill chains 1 to 4 at x = 100 to 400, so the second particle joins the
        // first in chain 0, about 2.8 units away.
        for (int n = 1; n < kFluidChainCount; ++n) {
            const float far[3] = {100.0f * n, 0.0f, z};
            add_fluid_particle(far, still, 0.02f);
        }
        add_fluid_particle(second, still, 0.1f);
    }
};

TEST_F(FluidGl, TheArraysPlaceEachParticleAndItsMirrorImage)
{
    option_table[OPT_FLUID].value = 1;
    option_table[OPT_REFLECTION].value = 1;
    add_pair(-5.0f);  // in front of the camera; its mirror image is behind it
    clear();
    // The mirror image is drawn and probed alone before the direct drawing, which would otherwise
    // cover the same pixel.
    draw_mirrored_fluid_blood(program);
    EXPECT_EQ(centre().r, 0) << "the mirror image at z = +5 is out of view";
    draw_fluid_blood(program, 0.0f);
    const Rgba p = centre();
    EXPECT_EQ(p.r, 255) << "position, corner offset, colour and the back link reach the program";
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Without the reset, the old pair at z = -5 would still be stored and its particles would take
    // part in the linking.
    reset_fluid_blood();
    add_pair(5.0f);
    clear();
    draw_mirrored_fluid_blood(program);
    EXPECT_EQ(centre().r, 255) << "mirrored below the floor into view";
    // The particles stay as they were, so the option alone accounts for the image going away.
    option_table[OPT_REFLECTION].value = 0;
    clear();
    draw_mirrored_fluid_blood(program);
    EXPECT_EQ(centre().r, 0) << "no mirror image without reflection";

    // Switched off before the particles are added, so the check holds whether adding or drawing is
    // what turns them away.
    option_table[OPT_FLUID].value = 0;
    reset_fluid_blood();
    add_pair(-5.0f);
    clear();
    draw_mirrored_fluid_blood(program);
    draw_fluid_blood(program, 0.0f);
    EXPECT_EQ(centre().r, 0) << "nothing without the fluid option";
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

}  // namespace
