// The GLSL path's machinery on a real context (Mesa's software GL under Xvfb): every program links, a
// broken one switches its effect off, the unit meshes upload and draw, and the render targets.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/shader/capability_line.h"
#include "render/shader/gpu_mesh.h"
#include "render/shader/mesh_build.h"
#include "render/shader/render_targets.h"
#include "render/shader/shader_compile.h"
#include "render/shader/shader_roles.h"
#include "render/shader/shader_sources.h"
#include "render/shader/shader_support.h"
#include "render/shader/unit_meshes.h"
#include "scene_gl_fixture.h"
#include "shell/base/program_options.h"

namespace {

// Fixture for tests that change shared GL state and options. SetUp starts from an empty GL error
// queue and remembers two options. TearDown puts them back, unbinds program and mesh buffers, and
// fails the test if it left a GL error unread. Other options a test changes it must restore
// itself.
class ShaderGl : public testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_WINDOW();
        // Errors recorded before the test would otherwise be reported by the check in TearDown and
        // blamed on this test.
        clear_gl_errors_here();
        saved_dof = option_table[OPT_DEPTHOFFIELD].value;
        saved_anaglyph = option_table[OPT_ANAGLYPHIC].value;
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp skipped. Without a window there is no context for
        // the GL calls below, and the saved values were never filled in.
        if (!scene_window_open()) return;
        option_table[OPT_DEPTHOFFIELD].value = saved_dof;
        option_table[OPT_ANAGLYPHIC].value = saved_anaglyph;
        glUseProgram(0);
        unbind_gpu_meshes();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // glGetError hands out one recorded error per call, so it is called until none is left. It
    // needs a current context, hence its place after the window check in SetUp.
    static void clear_gl_errors_here()
    {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    int saved_dof = 0, saved_anaglyph = 0;
};

TEST_F(ShaderGl, SoftwareDriverSupportsThePath)
{
    // A dummy start, so that only what the support check adds is searched. It also shows below
    // that begin_capability_line starts the line afresh: rfind with position 0 matches only at the
    // very beginning, where "head" stood.
    capability_line = "head";
    // The fixture does not save this option. The checks up to the restore are EXPECTs, so a
    // failure cannot jump over it.
    const int shaders = option_table[OPT_SHADERS].value;
    option_table[OPT_SHADERS].value = 1;
    EXPECT_EQ(check_shader_support(), 0);
    EXPECT_EQ(option_table[OPT_SHADERS].value, 1);
    option_table[OPT_SHADERS].value = shaders;
    EXPECT_EQ(capability_line.find(",NOOGL20"), std::string::npos) << capability_line;
    EXPECT_EQ(capability_line.find(",NOGLARB"), std::string::npos) << capability_line;
    begin_capability_line();
    EXPECT_EQ(capability_line.rfind("STAT_GRF 0;ZK3.9-beta5,llvmpipe", 0), 0u) << capability_line;
}

TEST_F(ShaderGl, EveryProgramLinks)
{
    testing::internal::CaptureStdout();
    const int essential_failed = compile_shader_table();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(essential_failed, 0);
    EXPECT_EQ(printed.find("failed:"), std::string::npos) << printed;
    for (int row = 0; row < kShaderProgramCount; ++row) {
        EXPECT_EQ(shader_links[row].compiled, 1u) << row << " " << shader_program_table[row].name;
        // Each handle is compared with those of all earlier rows, so every pair is covered once
        // and no two rows can share a program.
        for (int other = 0; other < row; ++other) EXPECT_NE(shader_links[row].handle, shader_links[other].handle);
    }
    // The sphere count starts at 1 and includes kRaySphereVariants itself.
    for (int count = 1; count <= kRaySphereVariants; ++count) EXPECT_NE(raytrace_program(0, count), 0u);
    // With every effect on, nothing is switched off.
    const int saved[] = {option_table[OPT_SHADERS].value, option_table[OPT_FLUID].value,
                         option_table[OPT_RAYTRACING].value, option_table[OPT_MOTIONBLUR].value};
    // Role selection writes back to the option table and clears what it cannot support, so the
    // options must be 1 beforehand for the checks after it to mean anything. These four are
    // restored by hand from saved, in the same order; TearDown restores the other two.
    option_table[OPT_SHADERS].value = option_table[OPT_FLUID].value = 1;
    option_table[OPT_RAYTRACING].value = option_table[OPT_MOTIONBLUR].value = 1;
    option_table[OPT_DEPTHOFFIELD].value = option_table[OPT_ANAGLYPHIC].value = 1;
    testing::internal::CaptureStderr();
    apply_role_selection();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.find("not supported"), std::string::npos) << messages;
    EXPECT_EQ(option_table[OPT_FLUID].value, 1);
    EXPECT_EQ(option_table[OPT_RAYTRACING].value, 1);
    EXPECT_NE(shader_roles.diff, 0u);
    EXPECT_NE(shader_roles.blood, 0u);
    EXPECT_NE(shader_roles.gaussian, 0u);
    option_table[OPT_SHADERS].value = saved[0];
    option_table[OPT_FLUID].value = saved[1];
    option_table[OPT_RAYTRACING].value = saved[2];
    option_table[OPT_MOTIONBLUR].value = saved[3];
    // Comes last because the roles checked above are handles of these programs.
    release_shader_programs();
    EXPECT_EQ(shader_links[0].handle, 0u);
}

// Works on local copies of the rows and links, so the shared program table and shader_links stay
// as they are while single sources are swapped for one that cannot compile.
TEST_F(ShaderGl, BrokenProgramTurnsItsEffectOff)
{
    // The table with the four-blob blood program's fragment source broken.
    ShaderProgram rows[kShaderProgramCount + 1];
    // The copy has one row more than kShaderProgramCount, and sizeof rows takes that one along
    // too.
    std::memcpy(rows, shader_program_table, sizeof rows);
    // The undeclared name makes the GLSL compiler reject it. The rows keep only a pointer to this
    // object, so it must outlive both compile runs.
    const ShaderSource broken{"broken", "", {"void main() { gl_FragColor = undeclared; }\n"}};
    const int blood = shader_row_by_name("sh_blood");
    rows[blood].fragment = &broken;
    ShaderLink links[kShaderProgramCount] = {};
    testing::internal::CaptureStdout();
    // The result counts failures of essential programs only, so it stays 0 although the blood
    // program fails.
    EXPECT_EQ(compile_shader_rows(rows, links), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("fragment program: sh_blood\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("failed:\n"), std::string::npos);
    EXPECT_EQ(links[blood].compiled, 0u);
    EXPECT_EQ(links[blood].handle, 0u);
    const RoleOptions on{1, 1, 1, 0, 0, 0, 0, 0, 0};
    RoleSelection s = select_shader_roles(rows, links, on);
    EXPECT_EQ(s.options.fluid, 1);
    // Fluid blood is not lost with its best program: the selection falls back to the next row and
    // reports level 1 of 4, with the fluid option still on.
    EXPECT_EQ(s.roles.blood, links[blood + 1].handle);
    EXPECT_NE(s.messages.find("Fluid blood supported (level 1 of 4)"), std::string::npos);

    // An essential one stops the path.
    const int ghost = shader_row_by_name("sh_ghost");
    // The blood row is still broken here, but that alone gave 0 above, so the non-zero result
    // comes from the ghost row.
    rows[ghost].vertex = &broken;
    ShaderLink again[kShaderProgramCount] = {};
    testing::internal::CaptureStdout();
    EXPECT_NE(compile_shader_rows(rows, again), 0);
    // The text is not needed, but the capture has to be ended: gtest allows only one stdout
    // capture at a time.
    testing::internal::GetCapturedStdout();
    s = select_shader_roles(rows, again, on);
    EXPECT_EQ(s.options.shaders, 0);
    EXPECT_EQ(s.levels.essential_ok, 0u);
    // These programs are known only to the two local link arrays, so they are deleted by hand.
    // Rows that failed hold handle 0 and are passed over.
    for (const ShaderLink* set : {links, again})
        for (int row = 0; row < kShaderProgramCount; ++row)
            if (set[row].handle != 0) glDeleteProgram(set[row].handle);
}

// One object drawn from a unit mesh with the diffuse program, as the lit pass will: texture matrix 0 is
// the object's transform, the view looks down the z axis onto x in -4..4 and y in -4..4.
int window_width() { return option_table[OPT_WIDTH].value; }
int window_height() { return option_table[OPT_HEIGHT].value; }

// Holds the GL state for one drawing for as long as it lives: the constructor clears the window
// and sets view and uniforms, object() places the next mesh, and the destructor undoes the
// program, culling and texture matrix. Call object() before each draw, since transform and stretch
// stay in force until the next call.
struct DrawSetup {
    GLuint program;
    explicit DrawSetup(GLuint p) : program(p)
    {
        const double aspect = static_cast<double>(window_width()) / window_height();
        glViewport(0, 0, window_width(), window_height());
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The width is scaled by the aspect so that a unit has the same length both ways. At 800
        // by 600, x runs from about -5.33 to 5.33 and a unit is 75 pixels.
        glOrtho(-4.0 * aspect, 4.0 * aspect, -4, 4, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        // Back faces are dropped, so a mesh must wind its outer triangles counterclockwise, and a
        // matrix given to object() must not mirror it.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // glUniform acts on the program in use, so this must come before the uniforms are set. A
        // name the program lacks gives location -1, which GL ignores without an error.
        glUseProgram(program);
        glUniform3f(glGetUniformLocation(program, "lightdir"), 0, 0, 1);
        glUniform4f(glGetUniformLocation(program, "globalcolor"), 1, 0, 0, 1);
    }
    // world = m local + pos, with m row-major.
    void object(const float m[9], const float pos[3], float stretch) const
    {
        // OpenGL reads matrices column by column, so the row-major m is transposed here and pos
        // becomes the last column.
        const GLfloat t[16] = {m[0], m[3], m[6], 0, m[1], m[4], m[7], 0, m[2], m[5], m[8], 0, pos[0], pos[1], pos[2], 1};
        // Each texture unit has its own matrix, so unit 0 must be active before the load.
        glActiveTexture(GL_TEXTURE0);
        glMatrixMode(GL_TEXTURE);
        glLoadMatrixf(t);
        glMatrixMode(GL_MODELVIEW);
        glUniform4f(glGetUniformLocation(program, "konstant"), stretch, 0, 0, 0);
    }
    ~DrawSetup()
    {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glUseProgram(0);
        glDisable(GL_CULL_FACE);
    }
};

// Window pixel of a point of the view (top-left origin for read_pixel).
Rgb at_view(float x, float y)
{
    // The view is 8 units high. In an 800 by 600 window a unit is 75 pixels, so (-3, 0) becomes
    // pixel (175, 300); y is subtracted because pixel rows count downwards.
    const float unit = window_height() / 8.0f;
    return read_pixel(static_cast<int>(window_width() / 2 + x * unit), static_cast<int>(window_height() / 2 - y * unit));
}
bool red(Rgb p) { return p.r > 200 && p.g < 30 && p.b < 30; }
bool black(Rgb p) { return p.r < 10 && p.g < 10 && p.b < 10; }

TEST_F(ShaderGl, UnitMeshesUploadAndDraw)
{
    ASSERT_EQ(build_unit_meshes(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int i = 0; i < UNIT_MESH_COUNT; ++i) {
        const GpuMesh& mesh = unit_meshes[i];
        SCOPED_TRACE(i);
        EXPECT_NE(mesh.vertex_buffer, 0u);
        EXPECT_GT(mesh.index_count, 0);
        // Apart from the sky dome, an odd index is the shadow companion of the drawable mesh just
        // before it. A new mesh must keep this pairing.
        const bool shadow = i != MESH_SKY_DOME && i % 2 == 1;
        // Drawable meshes keep their CPU copies for the reflector scene; shadow companions do not.
        EXPECT_EQ(mesh.cpu_vertices.size(), shadow ? 0u : static_cast<std::size_t>(mesh.vertex_count));
        EXPECT_EQ(mesh.cpu_indices.size(), shadow ? 0u : static_cast<std::size_t>(mesh.index_count));
        if (shadow) {
            // A companion has four indices for each one of its drawable mesh: 300 become 1200.
            EXPECT_EQ(mesh.index_count, 4 * unit_meshes[i - 1].index_count);
        }
    }
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, sphere_mesh(4)->vertex_buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // A vertex takes 44 bytes, so 100 vertices fill 4400. A changed vertex layout changes this
    // number.
    EXPECT_EQ(size, sphere_mesh(4)->vertex_count * 44);

    // A second build keeps the buffer names and replaces the contents.
    const GLuint names[2] = {sphere_mesh(1)->vertex_buffer, sphere_mesh(1)->element_buffer};
    ASSERT_EQ(build_sphere_meshes(), 0);
    EXPECT_EQ(sphere_mesh(1)->vertex_buffer, names[0]);
    EXPECT_EQ(sphere_mesh(1)->element_buffer, names[1]);

    testing::internal::CaptureStdout();
    const GLuint diffuse = compile_program(assemble_vertex_source(vs_object).c_str(), nullptr,
                                           fragment_body(fs_diffuse).c_str(), "sh_diff", "");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(diffuse, 0u);
    {
        // The inner block ends the setup before the pixels are read; the colour buffer still holds
        // the drawing.
        DrawSetup draw(diffuse);
        // A sphere of radius 1 at (-3, 0): lit red at its centre, nothing beside it.
        const float sphere[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, left[3] = {-3, 0, 0};
        draw.object(sphere, left, 0);
        bind_gpu_mesh(*sphere_mesh(4));
        draw_bound_mesh(*sphere_mesh(4));
        // A capsule of radius 0.5 lying along x at (2, 0), stretched by 1: its axis reaches
        // 0.5 (2 + 1) = 1.5 to either side.
        const float lying[9] = {0, 0, 0.5f, 0, 0.5f, 0, -0.5f, 0, 0}, right[3] = {2, 0, 0};
        // The matrix turns local z into x and halves the size: (0, 0, 1) becomes (0.5, 0, 0).
        draw.object(lying, right, 1.0f);
        bind_gpu_mesh(*capsule_mesh(4));
        draw_bound_mesh(*capsule_mesh(4));
        unbind_gpu_meshes();
    }
    EXPECT_TRUE(red(at_view(-3, 0)));
    EXPECT_TRUE(black(at_view(-3, 1.3f)));
    // Lies in the gap between the sphere, which ends at x = -2, and the capsule, which starts at
    // 0.5.
    EXPECT_TRUE(black(at_view(-0.9f, 0)));
    // Unstretched, the capsule would reach only 0.5 * 2 = 1 to either side, so red at 1.35 proves
    // the stretch arrived, and black at 1.65 that it goes no further than 1.5.
    EXPECT_TRUE(red(at_view(2 + 1.35f, 0)));
    EXPECT_TRUE(red(at_view(2 - 1.35f, 0)));
    EXPECT_TRUE(black(at_view(2 + 1.65f, 0)));
    EXPECT_TRUE(black(at_view(2, 0.65f)));
    glDeleteProgram(diffuse);

    release_unit_meshes();
    EXPECT_EQ(sphere_mesh(1)->vertex_buffer, 0u);
    EXPECT_EQ(sphere_mesh(1)->index_count, 0);
}

TEST_F(ShaderGl, RenderTargetsLayoutBindingAndRelease)
{
    option_table[OPT_DEPTHOFFIELD].value = 2;  // any non-zero value makes the two stages' targets
    option_table[OPT_ANAGLYPHIC].value = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(create_render_targets(), 0);
    const std::string w = std::to_string(window_width()), h = std::to_string(window_height());
    // The first target is a quarter of the window each way, rounded down: 200 by 150 for 800 by
    // 600. The second has a fixed size. Both are made whatever the two options say.
    const std::string first_two = "Buffer 0 is dimensions " + std::to_string(window_width() / 4) + " " +
                                  std::to_string(window_height() / 4) + "\nBuffer 1 is dimensions 2048 2048\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), first_two + "Buffer 2 is dimensions " + w + " " + h +
                                                          "\nBuffer 3 is dimensions " + w + " " + h + "\n");
    ASSERT_EQ(render_target_count(), 4);
    EXPECT_EQ(stain_atlas_target, 1);
    EXPECT_EQ(anaglyph_target, -1);
    EXPECT_TRUE(depth_of_field_targets_ready());

    GLint bound = -1, viewport[4];
    EXPECT_EQ(bind_render_target(0), 0);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), render_target(0)->framebuffer);
    // Drawing reaches the target's texture.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    // The same target again binds nothing but sets the viewport.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // A deliberately wrong viewport, set with the framebuffer changed behind the pool's back. The
    // binding staying 0 shows the pool goes by its own record, while the viewport is set again.
    glViewport(0, 0, 1, 1);
    EXPECT_EQ(bind_render_target(kCurrentTarget), 0);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(viewport[2], window_width() / 4);
    EXPECT_EQ(viewport[3], window_height() / 4);
    EXPECT_EQ(bind_render_target(kWindowTarget), 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], window_width());
    // Four targets have indices 0 to 3, so 4 is refused with 1.
    EXPECT_EQ(bind_render_target(4), 1);

    release_render_targets();
    EXPECT_EQ(render_target_count(), 0);
    EXPECT_FALSE(depth_of_field_targets_ready());
    option_table[OPT_DEPTHOFFIELD].value = 0;
    option_table[OPT_ANAGLYPHIC].value = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(create_render_targets(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), first_two + "Buffer 2 is dimensions " + w + " " + h + "\n");
    // With no depth-of-field targets in between, the anaglyph target takes the next free index.
    EXPECT_EQ(anaglyph_target, 2);
    EXPECT_FALSE(depth_of_field_targets_ready());
    // After a release the first bind really binds, whatever the pool bound before.
    EXPECT_EQ(bind_render_target(1), 0);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), render_target(1)->framebuffer);
    release_render_targets();
    // Later drawing must go to the window again, and the red clear colour set above must not carry
    // over.
    bind_render_target(kWindowTarget);
    glClearColor(0, 0, 0, 0);
}

}  // namespace
