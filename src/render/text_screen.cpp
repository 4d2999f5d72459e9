/*
 * Sets up a projection in window pixels for the screens and keeps a copy of the lower left part of
 * the window in three textures. One 512 square and two 256 squares beside it cover 768 by 512
 * pixels. init_screen_textures must run before the copy, and drawing the copy needs the projection
 * of begin_2d.
 */
#include <GL/glew.h>

#include "render/shapes.h"
#include "render/text.h"
#include "shell/base/program_options.h"

namespace {
GLuint screen_textures[3] = {0, 0, 0};
constexpr int kScreenSizes[3] = {512, 256, 256};
}  // namespace

int text_screen_width()
{
    return option_table[OPT_WIDTH].value;
}

int text_screen_height()
{
    return option_table[OPT_HEIGHT].value;
}

// Each call needs its end_2d: both matrices are pushed, and the projection stack may be only two
// deep. Lighting and blending are switched on, and end_2d leaves them so.
void begin_2d()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top is 0 and bottom the height, so y grows downwards from the upper left corner.
    glOrtho(0, text_screen_width(), text_screen_height(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
}

void end_2d()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void init_screen_textures()
{
    glGenTextures(3, screen_textures);
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, screen_textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Null pixels only reserve the storage; its contents are undefined until the first copy.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kScreenSizes[i], kScreenSizes[i], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void free_screen_textures()
{
    glDeleteTextures(3, screen_textures);
    for (GLuint& t : screen_textures) t = 0;
}

void copy_screen_textures()
{
    glBindTexture(GL_TEXTURE_2D, screen_textures[0]);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 512, 512);
    if (text_screen_width() > 768) {
        glBindTexture(GL_TEXTURE_2D, screen_textures[1]);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 512, 0, 256, 256);
        glBindTexture(GL_TEXTURE_2D, screen_textures[2]);
        // Frame-buffer rows count from the bottom, so this square lies above the previous one.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 512, 256, 256, 256);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {
// A texture square with its top-left corner at (x, y) in the 2D projection; row 0 of a frame-buffer copy is
// its bottom row.
void screen_square(GLuint texture, float x, float y, float size)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    draw_textured_rect(x, y, size, size, true);
}
}  // namespace

void draw_screen_textures()
{
    const float h = static_cast<float>(text_screen_height());
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    // With a height of 768 this spans y 256 to 768, the bottom of the window.
    screen_square(screen_textures[0], 0, h - 512, 512);
    if (text_screen_width() > 512) {
        screen_square(screen_textures[1], 512, h - 256, 256);
        screen_square(screen_textures[2], 512, h - 512, 256);
    }
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
}
