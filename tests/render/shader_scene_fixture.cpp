/*
 * Puts a test scene on the GLSL path and takes it down again. SetUp saves eight options, switches
 * the shaders on and builds the graphics afresh before it starts a match; TearDown writes the
 * options back and frees the graphics. draw_own_scene builds on that: it clears the buffers,
 * places the camera, sets the lights, lets the test's callback fill the draw queue and then draws
 * the frame. The queue_test helpers are meant for that callback.
 */
#include "shader_scene_fixture.h"

#include <GL/glu.h>

#include "render/camera.h"
#include "render/camera_world.h"
#include "render/draw_colour.h"
#include "render/fighter_draw_looks.h"
#include "render/graphics_setup.h"
#include "render/shader/draw_queue.h"
#include "render/shader/shader_frame.h"
#include "render/shader/shader_renderer.h"
#include "render/world_look.h"
#include "shell/base/program_options.h"

namespace {
constexpr OptionRow kSavedOptions[8] = {OPT_SHADERS, OPT_REFLECTION, OPT_FLUID,      OPT_DEPTHOFFIELD,
                                        OPT_RAYTRACING, OPT_AMBIENTOCCLUSION, OPT_BLOODSTAINS, OPT_SOFTSHADOW};
}  // namespace

void ShaderScene::SetUp()
{
    SKIP_WITHOUT_WINDOW();
    for (int i = 0; i < 8; ++i) saved_[i] = option_table[kSavedOptions[i]].value;
    option_table[OPT_SHADERS].value = 1;
    init_world_look();
    restart_graphics();
    ASSERT_EQ(start_scene_match(), 0);
    reset_fighter_looks();
    current_camera_mode = 0;
    camera_record_state = 0;
}

void ShaderScene::TearDown()
{
    // GoogleTest calls this even when SetUp skipped. Nothing was saved then, so writing back would
    // put the initial zeros of saved_ into the options.
    if (!scene_window_open()) return;
    for (int i = 0; i < 8; ++i) option_table[kSavedOptions[i]].value = saved_[i];
    if (graphics_ready()) free_render_graphics();
    init_world_look();
}

void ShaderScene::restart_graphics()
{
    if (graphics_ready()) free_render_graphics();
    ASSERT_EQ(ensure_scene_graphics(), 0);
}

void ShaderScene::draw_own_scene(const double eye[3], const double target[3], void (*fill)())
{
    glViewport(0, 0, option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    set_projection_fov(50.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // World z is up, so eye and target must not stand on one vertical line: the view would have no
    // side direction.
    gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0.0, 0.0, 1.0);
    setup_shader_lights();
    fill();
    draw_shader_frame(nullptr, nullptr, false);
}

namespace {
const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const float kZero[3] = {0, 0, 0};
}  // namespace

void ShaderScene::queue_test_sphere(float x, float y, float z, float radius, const float rgba[4])
{
    // queue_sphere takes no colour argument, so the colour has to be set as state before the call.
    set_draw_colour(rgba[0], rgba[1], rgba[2], rgba[3]);
    const float pos[3] = {x, y, z};
    queue_sphere(kIdentity, pos, kZero, kZero, radius, QUEUE_PLAIN, nullptr, nullptr);
}

void ShaderScene::queue_test_box(float x, float y, float z, const float half_sides[3], const float rgba[4])
{
    set_draw_colour(rgba[0], rgba[1], rgba[2], rgba[3]);
    const float pos[3] = {x, y, z};
    queue_box(kIdentity, pos, half_sides, kZero, kZero, QUEUE_PLAIN, nullptr, nullptr);
}
