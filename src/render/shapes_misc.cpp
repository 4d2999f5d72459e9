/*
 * Draws flat extras: screen rectangles, rings, a square outline, and quads that face the camera.
 * Most functions set the GL switches they need and put them back at the end. Billboards and spots
 * instead work in batches: a begin function sets the state and the draw calls rely on it. Both
 * orient their quads by billboard_matrix, which only begin_billboards refreshes here.
 */
#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

#include "render/draw_colour.h"
#include "render/shader/shader_state.h"
#include "render/shapes.h"
#include "render/texture.h"

namespace {
const float kIdentityRotation[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

void blend_additive_or_standard(int additive)
{
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}
}  // namespace

// Uses the current GL colour. Depth testing and lighting end up on, even if they were off before.
void draw_rect(float x1, float y1, float x2, float y2)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex2f(x1, y1);
    glVertex2f(x1, y2);
    glVertex2f(x2, y2);
    glVertex2f(x2, y1);
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void draw_textured_rect(float x, float y, float w, float h, bool bottom_up)
{
    // bottom_up flips the image vertically: when true, t is 1 at y and 0 at y + h. The caller must
    // have bound the texture and enabled texturing.
    const float top = bottom_up ? 1.0f : 0.0f, bottom = 1.0f - top;
    glBegin(GL_QUADS);
    glTexCoord2f(0, top);
    glVertex2f(x, y);
    glTexCoord2f(0, bottom);
    glVertex2f(x, y + h);
    glTexCoord2f(1, bottom);
    glVertex2f(x + w, y + h);
    glTexCoord2f(1, top);
    glVertex2f(x + w, y);
    glEnd();
}

void draw_partial_disk_2d(float x, float y, float inner, float outer, int slices, int loops, float start, float sweep,
                          int additive)
{
    glPushMatrix();
    // Drops the current view inside the pushed matrix, so x and y are read directly in the
    // projection's units.
    glLoadIdentity();
    glTranslatef(x, y, 0);
    // Culling is off so that the disk shows whichever way the projection makes it wind.
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    standard_material(draw_colour[0], draw_colour[1], draw_colour[2], draw_colour[3]);
    glEnable(GL_BLEND);
    blend_additive_or_standard(additive);
    gluPartialDisk(disk_quadric, inner, outer, slices, loops, start, sweep);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glPopMatrix();
}

void draw_ring(const float centre[3], float inner, float outer, int additive, Texture* texture)
{
    glDisable(GL_CULL_FACE);
    push_body_transform(centre, kIdentityRotation);
    // The shader path gets its colour through the material, the immediate path through glColor
    // with lighting off.
    if (shader_path_active) {
        standard_material(draw_colour[0], draw_colour[1], draw_colour[2], draw_colour[3]);
    } else {
        glDisable(GL_LIGHTING);
        glColor4fv(draw_colour);
    }
    glEnable(GL_BLEND);
    blend_additive_or_standard(additive);
    // The strip starts at +y, so this quarter turn moves its texture seam to -x.
    glRotatef(90, 0, 0, 1);
    if (texture != nullptr) {
        glEnable(GL_TEXTURE_2D);
        texture->bind(true);
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    const float pi = 3.14159265f;
    glBegin(GL_QUAD_STRIP);
    // The 33 columns include the closing one. s reaches 2 pi * 8 / pi = 16 there, so a repeating
    // texture goes round 16 times.
    for (int i = 0; i <= 32; ++i) {
        const float t = i * pi / 16.0f;
        glTexCoord2f(t * 8.0f / pi, 1);
        glVertex3f(std::sin(t) * inner, std::cos(t) * inner, 0);
        glTexCoord2f(t * 8.0f / pi, 0);
        glVertex3f(std::sin(t) * outer, std::cos(t) * outer, 0);
    }
    glEnd();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
}

// The unnamed parameters are ignored: the ring is a full circle with a fixed number of segments.
void draw_ring_3d(const float centre[3], float inner, float outer, int, int, float, float, int additive)
{
    draw_ring(centre, inner, outer, additive, nullptr);
}

// weight reaches only the shader path; the lines below use the current GL line width.
void draw_square_outline(float x, float y, float z, float, float weight, float size)
{
    if (shader_path_active) {
        const float centre[3] = {x, y, z};
        draw_square_frame(centre, size * 0.5f, weight);
        return;
    }
    // Translated to (x, y, z) and drawn at height z above that.
    const float h = size * 0.5f;
    glDisable(GL_LIGHTING);
    glColor4fv(draw_colour);
    glPushMatrix();
    glTranslatef(x, y, z);
    glBegin(GL_LINES);
    // The first corner is repeated at the end so that the fourth line closes the square.
    const float corners[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
    for (int i = 0; i < 4; ++i) {
        glVertex3f(corners[i][0], corners[i][1], z);
        glVertex3f(corners[i + 1][0], corners[i + 1][1], z);
    }
    glEnd();
    glPopMatrix();
    glEnable(GL_LIGHTING);
}

// Captures the modelview once for the whole batch, so call it again after the camera moves and
// before the next draw_billboard.
void begin_billboards()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    material_from_draw_colour();
    glDisable(GL_LIGHTING);
    glGetFloatv(GL_MODELVIEW_MATRIX, billboard_matrix);
}

void draw_billboard(float x, float y, float z, float size)
{
    const float position[3] = {x, y, z};
    // The modelview read as a row-major rotation undoes the camera's turn, so the quad faces the camera.
    push_body_transform(position, billboard_matrix);
    // The quad spans -1 to 1, so size is half the width: 0.5 gives a square one unit wide.
    glScalef(size, size, size);
    glCallList(shape_lists.quad);
    glPopMatrix();
}

// Must be paired with end_spots, which pops the texture matrix pushed here. The facing matrix is
// not read again, so spots use the one from the last begin_billboards.
void begin_spots()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    // The spot texture's alpha is 0 or 255 before filtering, so this cuts the quad to the spot's
    // outline, provided the draw colour's alpha does not pull it below the limit.
    glAlphaFunc(GL_GREATER, 0.5f);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, spot_texture);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // An identity texture matrix makes the quad's 0 to 1 coordinates cover the spot texture
    // exactly once.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void end_spots()
{
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    // Later matrix calls expect the modelview stack, so the mode is switched back after the pop.
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

void draw_spot(const float position[3], float size)
{
    push_body_transform(position, billboard_matrix);
    glColor4fv(draw_colour);
    glScalef(size, size, size);
    // The disc list is already an octagon of radius size, while the quad depends on the texture's
    // alpha for its outline.
    glCallList(shader_path_active ? shape_lists.disc : shape_lists.quad);
    glPopMatrix();
}
