// The sky textures on a real GL context (Xvfb with Mesa's software GL under ./test): rebuilt into the
// same names when the look changes, and drawn with a stand-in for the path's sky program.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "effects_gl_fixture.h"
#include "render/shader/sky_draw.h"
#include "render/shader/sky_texels.h"
#include "render/shader/sky_textures.h"
#include "render/shapes.h"
#include "render/world_look.h"
#include "scene_gl_fixture.h"
#include "shell/base/program_options.h"

namespace {

// Texture times the colour uniform, with the object transform from texture matrix 0.
const char* kSkyVertex = R"(
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * (gl_TextureMatrix[0] * gl_Vertex);
    gl_TexCoord[0] = gl_MultiTexCoord0;
})";
// With lightfov.y at 2 the last factor is 1. A uniform that was never set reads as 0 and turns
// everything black, so the colour checks below also show that draw_sky fills in these uniforms.
const char* kSkyFragment = R"(
uniform sampler2D tex;
uniform vec4 globalcolor;
uniform vec2 lightfov;
void main() { gl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * globalcolor * (lightfov.y * 0.5); })";

// A unit hemisphere, outside counter-clockwise, coordinates by the sky projection.
void draw_test_dome()
{
    // Steps of 7.5 degrees around and 3.75 degrees up.
    constexpr int sectors = 48, bands = 24;
    auto vertex = [](int sector, int band) {
        const double a = sector * 2.0 * M_PI / sectors, e = band * 0.5 * M_PI / bands;
        const double x = std::cos(e) * std::cos(a), y = std::cos(e) * std::sin(a), z = std::sin(e);
        // The zenith (z = 1) lands on the texture's centre (0.5, 0.5) and the horizon (z = 0) on
        // the circle that touches its edges. sky_texel_direction is the inverse of this mapping,
        // so both have to change together.
        glTexCoord2d(x * (1.0 - z) * 0.5 + 0.5, y * (1.0 - z) * 0.5 + 0.5);
        glVertex3d(x, y, z);
    };
    glBegin(GL_TRIANGLES);
    for (int b = 0; b < bands; ++b) {
        for (int s = 0; s < sectors; ++s) {
            // Seen from the origin these are back faces, which the GL_CULL_FACE that look()
            // enables would drop under GL's default settings. draw_sky has to turn that round for
            // the inside view, and the first dome test checks that it puts the state back.
            vertex(s, b), vertex(s + 1, b), vertex(s + 1, b + 1);
            vertex(s + 1, b + 1), vertex(s, b + 1), vertex(s, b);
        }
    }
    glEnd();
}

void set3(float* to, float a, float b, float c)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
}

// Reads level 0 back and repacks it in the layout of the pixel builders, so the two can be
// compared with ==. The bytes R, G, B, A = 12, 38, 76, 255 become 0xFF0C264C.
std::vector<std::uint32_t> texture_words(GLuint name, int size)
{
    std::vector<unsigned char> rgba(std::size_t(size) * size * 4);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<std::uint32_t> words(std::size_t(size) * size);
    // Alpha is widened before the shift because 255 << 24 does not fit into an int.
    for (std::size_t n = 0; n < words.size(); ++n)  // back to 0xAARRGGBB
        words[n] = rgba[n * 4 + 2] | rgba[n * 4 + 1] << 8 | rgba[n * 4] << 16 | std::uint32_t(rgba[n * 4 + 3]) << 24;
    return words;
}

// Each test starts from the same plain look and its own program, and hands back default matrices,
// a reset look and the former path flag. The tests write most look values straight into
// world_look, which rebuilds nothing, so build_sky_textures has to follow the last change that
// goes into a texture.
struct SkyGl : testing::Test {
    bool was_active = false;
    GLuint program = 0;
    float eye[3] = {0, 0, 0};

    void SetUp() override
    {
        SKIP_WITHOUT_WINDOW();
        was_active = shader_path_active;
        init_world_look();
        // Sky blue-green-red (0.6, 0.3, 0.1) at the zenith, the background towards the horizon.
        set3(world_look.sky_color, 0.6f, 0.3f, 0.1f);
        set3(world_look.background_color, 0.2f, 0.4f, 0.8f);
        // With sun, beam and polar light at zero, the sky is a mix of just two colours until a
        // test adds a term.
        set3(world_look.sun_color, 0, 0, 0);
        set3(world_look.sunbeam_color, 0, 0, 0);
        set3(world_look.polar_light_color, 0, 0, 0);
        world_look.sky_blend_power = 2.0f;
        world_look.sky_on = 1;
        world_look.sharp_shadow = 0;
        std::string error;
        program = build_test_program(kSkyVertex, kSkyFragment, error);
        ASSERT_NE(program, 0u) << error;
    }
    void TearDown() override
    {
        // Also runs after a skipped SetUp, when there is no context for the GL calls below.
        if (!scene_window_open())
            return;
        release_sky_textures();
        // Unbound first, since GL merely marks a program for deletion while it is in use.
        glUseProgram(0);
        if (program != 0)
            glDeleteProgram(program);
        shader_path_active = was_active;
        init_world_look();
        // The object transforms go through texture matrix 0, so that stack needs resetting along
        // with the usual two. Modelview comes last to leave GL in its default matrix mode.
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    SkyDrawContext context() const
    {
        // eye is the origin, the same point from which look() views the scene, so the dome is
        // centred on the camera.
        return {program, draw_test_dome, load_object_transform, load_mirrored_object_transform, eye};
    }
    // A 90-degree view from the origin straight up (screen up is world +y) or straight down.
    static void look(double dz)
    {
        const int w = option_table[OPT_WIDTH].value, h = option_table[OPT_HEIGHT].value;
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The 90 degrees are vertical: the middle of the top and bottom rows looks 45 degrees away
        // from the axis, whatever the window's width.
        gluPerspective(90.0, double(w) / h, 1.0, 3000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // y serves as the up vector because z would be parallel to the line of sight.
        gluLookAt(0, 0, 0, 0, 0, dz, 0, 1, 0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
    }
};

TEST_F(SkyGl, ALookChangeRebuildsIntoTheSameTextureNames)
{
    shader_path_active = true;
    ASSERT_EQ(build_sky_textures(), 0);
    const GLuint sky = sky_texture, sun = sun_texture;
    ASSERT_NE(sky, 0u);
    ASSERT_NE(sun, 0u);
    // The expected words come from the same builder run on the CPU, so this test covers upload and
    // rebuild; the colours themselves are checked in the texel tests.
    std::vector<std::uint32_t> want(kSkyTextureSize * kSkyTextureSize);
    build_sky_pixels(world_look, want.data());
    EXPECT_EQ(texture_words(sky, kSkyTextureSize), want);

    // Each call rebuilds while the path is active. The last one leaves (0.4, 0.5, 0.9), the look
    // that the texture has to show afterwards.
    for (int change = 0; change < 5; ++change)
        set_world_shader_param(LOOK_SKY_COLOR, 0.1f * change, 0.5f, 0.9f);
    EXPECT_EQ(sky_texture, sky) << "no new name per change, so nothing leaks";
    EXPECT_EQ(sun_texture, sun);
    build_sky_pixels(world_look, want.data());
    EXPECT_EQ(texture_words(sky, kSkyTextureSize), want) << "the texture shows the changed look";
    set_world_shader_param(LOOK_SUN_COLOR, 1.0f, 0.5f, 0.25f);
    std::vector<std::uint32_t> sun_want(kSunTextureSize * kSunTextureSize);
    build_sun_pixels(world_look, sun_want.data());
    EXPECT_EQ(texture_words(sun, kSunTextureSize), sun_want);

    shader_path_active = false;  // off the path a change touches no texture
    set_world_shader_param(LOOK_SKY_COLOR, 0.0f, 0.0f, 0.0f);
    const std::size_t zenith = 128 * kSkyTextureSize + 128;
    EXPECT_EQ(texture_words(sky, kSkyTextureSize)[zenith], want[zenith]) << "still the last look built on the path";
    // Shows that the check above means something: the black look would have given another word
    // here, so an upload would have been noticed.
    EXPECT_NE(sky_texel(world_look, 128, 128), want[zenith]);
    release_sky_textures();
    EXPECT_EQ(sky_texture, 0u);
    EXPECT_FALSE(glIsTexture(sky));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SkyGl, TheDomeShowsTheSkyAtTheZenithAndTheHorizonMixAbove)
{
    set3(world_look.background_color, 1.0f, 0.0f, 0.0f);
    world_look.sky_blend_power = 2.0f;  // flat near the zenith, so filtering there changes nothing
    set3(world_look.polar_light_dir, 0.0f, 1.0f, 0.0f);
    set3(world_look.polar_light_color, 0.0f, 1.0f, 0.0f);
    ASSERT_EQ(build_sky_textures(), 0);
    look(1.0);
    draw_sky(1, kSkyDome, context());
    const int w = option_table[OPT_WIDTH].value, h = option_table[OPT_HEIGHT].value;
    // The stored halves times the dome's colour 2.
    auto expect_texel = [](Rgba p, std::uint32_t word, const char* where) {
        EXPECT_NEAR(p.r, 2 * int((word >> 16) & 255), 4) << where;
        EXPECT_NEAR(p.g, 2 * int((word >> 8) & 255), 4) << where;
        EXPECT_NEAR(p.b, 2 * int(word & 255), 4) << where;
    };
    // Column w / 2 has x = 0, which is texel column 128.
    expect_texel(read_rgba(w / 2, h / 2), sky_texel(world_look, 128, 128), "zenith");
    // The top row looks 45 degrees up towards +y: texel row 0.5 + 0.5 sin(45) (1 - sin(45)) of 256.
    expect_texel(read_rgba(w / 2, h - 1), sky_texel(world_look, 128, 154), "45 degrees up towards +y");
    // The other row mirrored about the centre: 0.5 + 0.5 x 0.707 x 0.293 is 0.6036, times 256
    // about 154, so 128 + 26 becomes 128 - 26 = 102.
    expect_texel(read_rgba(w / 2, 0), sky_texel(world_look, 128, 102), "45 degrees up towards -y");
    EXPECT_GT(read_rgba(w / 2, h - 1).g, read_rgba(w / 2, 0).g + 40) << "the polar light stands towards +y";
    EXPECT_GT(read_rgba(w / 2, 0).r, read_rgba(w / 2, h / 2).r + 12) << "redder towards the background";
    // Each value starts as the opposite of what is expected, so a query that writes nothing cannot
    // pass.
    GLboolean blend = GL_TRUE, texturing = GL_TRUE, cull = GL_FALSE;
    glGetBooleanv(GL_BLEND, &blend);
    glGetBooleanv(GL_TEXTURE_2D, &texturing);
    glGetBooleanv(GL_CULL_FACE, &cull);
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_FALSE(blend);
    EXPECT_FALSE(texturing);
    EXPECT_TRUE(cull);
    EXPECT_EQ(front, GL_CCW);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    world_look.sky_on = 0;  // no dome without the sky
    // look() also clears the last picture; without it the old dome would still be there to read.
    look(1.0);
    draw_sky(1, kSkyDome | kSkyMirroredDome, context());
    const Rgba off = read_rgba(w / 2, h / 2);
    EXPECT_EQ(off.r + off.g + off.b, 0);
}

TEST_F(SkyGl, TheMirroredDomeBelowTheFloorIsTintedByTheMirrorColour)
{
    set3(world_look.mirror_color, 0.5f, 1.0f, 0.25f);
    ASSERT_EQ(build_sky_textures(), 0);
    look(-1.0);
    draw_sky(1, kSkyMirroredDome, context());
    const int w = option_table[OPT_WIDTH].value, h = option_table[OPT_HEIGHT].value;
    const std::uint32_t zenith = sky_texel(world_look, 128, 128);
    const Rgba p = read_rgba(w / 2, h / 2);
    // With the fixture's sky the zenith stores red 12, green 38 and blue 76, so about 12, 76 and
    // 38 should appear.
    EXPECT_NEAR(p.r, int((zenith >> 16) & 255), 3);        // 0.5 x 2 x red
    EXPECT_NEAR(p.g, 2 * int((zenith >> 8) & 255), 4);     // 1.0 x 2 x green
    EXPECT_NEAR(p.b, int(zenith & 255) / 2, 3);            // 0.25 x 2 x blue
    // The mirrored dome lies below the floor, so an upward view must keep the clear colour.
    look(1.0);
    draw_sky(1, kSkyMirroredDome, context());
    const Rgba above = read_rgba(w / 2, h / 2);
    EXPECT_EQ(above.r + above.g + above.b, 0) << "only the mirrored part was asked for";
}

TEST_F(SkyGl, TheSunSpriteShowsTheSunColourInRedGreenBlueOrderOnlyWithSharpShadow)
{
    set3(world_look.sun_light_dir, 0.0f, 0.0f, 1.0f);  // overhead
    set3(world_look.sun_color, 0.2f, 0.5f, 1.0f);      // blue, green, red
    // Power 0 with a black background makes the whole dome black, which leaves the sprite as the
    // one source of light.
    world_look.sky_blend_power = 0.0f;                 // the dome is the background colour
    set3(world_look.background_color, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(build_sky_textures(), 0);
    const int w = option_table[OPT_WIDTH].value, h = option_table[OPT_HEIGHT].value;
    world_look.sharp_shadow = 1;
    look(1.0);
    draw_sky(1, kSkyDome, context());
    const Rgba sun = read_rgba(w / 2, h / 2);
    // The sprite's texture and its colour are both the sun colour: red 1, green 0.25, blue 0.04.
    EXPECT_GE(sun.r, 250);
    EXPECT_NEAR(sun.g, 64, 4);
    EXPECT_NEAR(sun.b, 10, 4);
    // 82.5 units across at 550 (about 20 pixels either side here), its disc 80 percent of that.
    EXPECT_GE(read_rgba(w / 2 + h / 40, h / 2).r, 250);
    EXPECT_LE(read_rgba(w / 2 + h / 10, h / 2).r, 3);
    EXPECT_LE(read_rgba(w / 2, h - 5).r, 3);

    world_look.sharp_shadow = 0;
    look(1.0);
    draw_sky(1, kSkyDome, context());
    EXPECT_LE(read_rgba(w / 2, h / 2).r, 3) << "no sprite without sharp_shadow";
    world_look.sharp_shadow = 1;
    look(1.0);
    // The first argument is draw_sun: at 0 the dome is still drawn, but the sprite is not, even
    // with sharp_shadow on.
    draw_sky(0, kSkyDome, context());
    EXPECT_LE(read_rgba(w / 2, h / 2).r, 3) << "no sprite without draw_sun";
}

}  // namespace
