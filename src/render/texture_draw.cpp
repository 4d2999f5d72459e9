/*
 * Draws a texture as one immediate-mode quad in four ways: scaled 2D, unscaled at a point,
 * stretched to a rectangle, or placed in 3D. The 2D methods share upright_quad, which draws from
 * the current origin, so placement comes from the modelview matrix set beforehand. Fixed-function
 * state is switched directly rather than saved, so later drawing inherits what a method leaves
 * behind.
 */
#include "render/texture.h"

namespace {
// An upright quad: the image's first row (the bottom row of a standard TGA) at the bottom on screen,
// where y grows downwards.
void upright_quad(float w, float h)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glTexCoord2f(1, 1);
    glVertex2f(w, 0);
    glTexCoord2f(1, 0);
    glVertex2f(w, h);
    glTexCoord2f(0, 0);
    glVertex2f(0, h);
    glEnd();
}
}  // namespace

void Texture::draw_2d(float x, float y, float sx, float sy)
{
    // The caller's modelview (the 2D projection's text positions, say) survives the draw.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Translate comes before scale, so x and y stay in screen units: with x = 10 and sx = 2, a
    // 64-wide texture covers 10 to 138.
    glTranslatef(x, y, 0);
    glScalef(sx, sy, 1);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    bind(true);
    glColor4f(tint[0], tint[1], tint[2], 1.0f);
    upright_quad(static_cast<float>(width), static_cast<float>(height));
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void Texture::draw_at(float x, float y)
{
    // Blending, culling and lighting are left as the caller set them, and the offset adds to the
    // caller's matrix.
    glEnable(GL_TEXTURE_2D);
    bind(true);
    glColor4f(tint[0], tint[1], tint[2], 1.0f);
    glPushMatrix();
    glTranslatef(x, y, 0);
    upright_quad(static_cast<float>(width), static_cast<float>(height));
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

void Texture::draw_rect(float x, float y, float w, float h)
{
    // Replaces the current matrix without a push, so a caller that needs its own must save it.
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    bind(true);
    upright_quad(w, h);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
}

void Texture::draw_quad_3d(float x, float y, float z, float scale, bool multiply)
{
    // GLEW leaves this pointer null when the driver lacks the entry point; otherwise program 0
    // brings back the fixed pipeline used here.
    if (glUseProgram != nullptr) glUseProgram(0);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Multiply scales what is already in the framebuffer by the source colour: white leaves it
    // unchanged and 0.5 halves it.
    if (multiply)
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bind(true);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Scale comes first here, so it also stretches the offset: x = 3 with scale 2 lands at 6,
    // while z is untouched. The quad spans -2 to 0, which puts its right edge at x.
    glScalef(scale, scale, 1);
    glTranslatef(x, y, z);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
    glVertex3f(-2, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(0, -1, 0);
    glTexCoord2f(1, 1);
    glVertex3f(0, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-2, 1, 0);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
}
