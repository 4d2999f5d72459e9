/*
 * Blurs the finished picture by depth, working on copies of the window's depth and colour.
 * copy_depth_for_dof has to run first in the frame, while the scene's depth is still in the
 * buffer, because apply_depth_of_field does nothing as long as dof_depth_texture is 0. The second
 * call then copies the colour, writes blur amounts into one target, blurs that into another and
 * blends the result over the window. Both calls ask depth_of_field_on, so a missing program or
 * target turns the whole effect off.
 */
#include "render/shader/depth_of_field.h"

#include <cmath>

#include "render/shader/render_targets.h"
#include "render/shader/shader_roles.h"
#include "render/shader/shader_state.h"
#include "shell/base/program_options.h"
#include "shell/platform/video_mode.h"

GLuint dof_depth_texture = 0;
GLuint dof_colour_texture = 0;

namespace {

int window_width() { return option_table[OPT_WIDTH].value; }
int window_height() { return option_table[OPT_HEIGHT].value; }

// The screen copies' size: the render size once the video mode set it, else the window.
int copy_width() { return render_width > 0 ? render_width : window_width(); }
int copy_height() { return render_height > 0 ? render_height : window_height(); }

// A target that does not exist binds texture 0, so the unit never keeps a texture from an earlier
// stage.
void bind_target_texture(int unit, int target)
{
    const RenderTarget* t = render_target(target);
    bind_texture_unit(unit, t != nullptr ? t->texture : 0);
}

}  // namespace

bool depth_of_field_on()
{
    return option_table[OPT_DEPTHOFFIELD].value != 0 && depth_of_field_targets_ready() &&
           shader_roles.depthfilter != 0 && shader_roles.gaussian != 0;
}

// The amount is 0 at the focus depth and grows on both sides of it: 0.972 gives 0.002 * 150 = 0.3.
// Beyond 1/150 (about 0.0067) from the focus it exceeds 1, which is full blur once saturated.
float depth_of_field_blur(float depth) { return std::fabs(kFocusDepth - depth) * kFStop; }

void copy_depth_for_dof()
{
    if (!depth_of_field_on()) return;
    glActiveTexture(GL_TEXTURE0);
    make_linear_texture(dof_depth_texture);
    glBindTexture(GL_TEXTURE_2D, dof_depth_texture);
    // With comparison off, sampling returns the stored depth itself instead of the 0 or 1 of a
    // shadow test.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    // The copy reads the framebuffer bound at this moment. It also defines the texture's size anew
    // on each call, so a changed render size needs no extra handling.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 0, 0, copy_width(), copy_height(), 0);
}

void draw_screen_quad(bool reset_matrices, int texture_width, int texture_height)
{
    // Projection and modelview are pushed here and popped at the end. The texture matrix is not
    // pushed, so it stays identity afterwards, and the matrix mode ends as modelview.
    if (reset_matrices) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    // The picture may fill only part of a larger texture: a window 800 wide in a texture 1024 wide
    // gives u = 0.78125. A size of 0 or less means the texture is used in full.
    const float u = texture_width > 0 ? float(window_width()) / float(texture_width) : 1.0f;
    const float v = texture_height > 0 ? float(window_height()) / float(texture_height) : 1.0f;
    glBegin(GL_QUADS);
    for (int strip = 0; strip < 16; ++strip) {
        // Strip 0 runs from x = -1 to -0.875 and strip 15 from 0.875 to 1, while s moves in step
        // from 0 to u.
        const float x0 = -1.0f + 0.125f * strip, x1 = x0 + 0.125f;
        const float s0 = u * strip / 16.0f, s1 = u * (strip + 1) / 16.0f;
        glTexCoord2f(s0, 0.0f);
        glVertex3f(x0, -1.0f, 0.1f);
        glTexCoord2f(s1, 0.0f);
        glVertex3f(x1, -1.0f, 0.1f);
        glTexCoord2f(s1, v);
        glVertex3f(x1, 1.0f, 0.1f);
        glTexCoord2f(s0, v);
        glVertex3f(x0, 1.0f, 0.1f);
    }
    glEnd();
    if (reset_matrices) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

void apply_depth_of_field()
{
    if (!depth_of_field_on() || dof_depth_texture == 0) return;
    const int w = copy_width(), h = copy_height();
    // The finished picture and its depth.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    make_linear_texture(dof_colour_texture);
    glBindTexture(GL_TEXTURE_2D, dof_colour_texture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, w, h, 0);
    bind_texture_unit(1, dof_depth_texture);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_LIGHTING);
    // The scene's depth must not reject the full-window quads, which all lie at the same depth.
    glDisable(GL_DEPTH_TEST);
    // The first two stages must store their results as they are (colour with its blur amount), so
    // nothing is blended into the targets.
    glDisable(GL_BLEND);
    // Blur amounts.
    bind_render_target(kDofFirstTarget);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bind_texture_unit(0, dof_colour_texture);
    const GLuint filter = shader_roles.depthfilter;
    glUseProgram(filter);
    set_uniform1i(filter, "texture0", 0);
    set_uniform1i(filter, "depth_tex", 1);
    set_uniform1f(filter, "focus_depth", kFocusDepth);
    set_uniform1f(filter, "fstop", kFStop);
    draw_screen_quad(true, w, h);
    // The 3 x 3 blur, keeping each pixel's amount.
    bind_render_target(kDofSecondTarget);
    bind_target_texture(0, kDofFirstTarget);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // One program serves the last two stages; FilterSwitch selects between blurring (0) and laying
    // the result over the window (1).
    const GLuint gaussian = shader_roles.gaussian;
    glUseProgram(gaussian);
    set_uniform2f(gaussian, "WinCoord", float(window_width()), float(window_height()));
    set_uniform1i(gaussian, "texture0", 0);
    set_uniform1i(gaussian, "FilterSwitch", 0);
    draw_screen_quad(true, w, h);
    // Over the window, weighted by the amounts so sharp pixels take nothing from blurred ones.
    set_uniform1i(gaussian, "FilterSwitch", 1);
    bind_render_target(kWindowTarget);
    bind_target_texture(0, kDofSecondTarget);
    glEnable(GL_BLEND);
    // An alpha of 0.25 gives a quarter of the blurred picture plus three quarters of the sharp one
    // already in the window.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_screen_quad(true, w, h);
    bind_render_target(kWindowTarget);
    glUseProgram(0);
    unbind_second_texture_unit();
    glEnable(GL_DEPTH_TEST);
}

void release_dof_textures()
{
    if (dof_depth_texture != 0) glDeleteTextures(1, &dof_depth_texture);
    if (dof_colour_texture != 0) glDeleteTextures(1, &dof_colour_texture);
    // Zeroed names make a second release harmless and keep apply_depth_of_field idle until the
    // depth is copied again.
    dof_depth_texture = dof_colour_texture = 0;
}
