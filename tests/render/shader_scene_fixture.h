#pragma once
// A default local match drawn on the GLSL path (Mesa's software GL under Xvfb): the graphics are built
// with the option shaders on, so the path starts as in the program, and released again afterwards so
// the other suites draw on the fixed-function path.
#include <gtest/gtest.h>

#include "scene_match_fixture.h"

class ShaderScene : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the graphics again with the options as they are now (the path reads them at its start).
    void restart_graphics();

public:
    // A scene of the test's own on the path: the view from eye to target, the path's frame set up, the
    // queue filled by fill (queue_sphere and the like, or the shape drawers), then the path's passes.
    static void draw_own_scene(const double eye[3], const double target[3], void (*fill)());
    // Queues an opaque or transparent sphere or box in the colour (r, g, b, a).
    static void queue_test_sphere(float x, float y, float z, float radius, const float rgba[4]);
    static void queue_test_box(float x, float y, float z, const float half_sides[3], const float rgba[4]);

private:
    int saved_[8] = {};
};

#define SKIP_WITHOUT_SHADER_PATH()                                      \
    do {                                                                \
        if (!shader_renderer_ready()) GTEST_SKIP() << "no GLSL path";   \
    } while (0)
