/*
 * Supplies the material, matrix and box helpers that the immediate drawing code shares. The colour
 * helpers set GL switches and leave them set, and the two push helpers each leave one matrix on
 * the stack for the caller to pop. Box geometry comes from a table of unit corners scaled by the
 * half sides.
 */
#include <GL/glew.h>

#include "render/draw_colour.h"
#include "render/shapes.h"

void standard_material(float r, float g, float b, float a)
{
    const GLfloat ambient[4] = {2.5f * r, 2.5f * g, 2.5f * b, 1.0f};
    // Lit fragments take their alpha from the diffuse colour, so this is where translucency
    // enters. A red of 0.8 gives an ambient of 2.0 and a diffuse of 0.34.
    const GLfloat diffuse[4] = {0.425f * r, 0.425f * g, 0.425f * b, a};
    const GLfloat specular[4] = {0.34f, 0.34f, 0.34f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 12.8f);
}

void material_from_draw_colour()
{
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    standard_material(draw_colour[0], draw_colour[1], draw_colour[2], draw_colour[3]);
    // An opaque colour leaves the blend function as the previous caller set it, though blending is
    // turned on either way.
    if (draw_colour[3] < 1.0f) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

// Lighting goes off so that glColor4f decides the shade: a background channel of 0.5 becomes 0.4.
// Callers turn lighting and blending back on.
void shadow_colour()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4f(0.8f * clear_colour[0], 0.8f * clear_colour[1], 0.8f * clear_colour[2], 0.9f);
}

void push_body_transform(const float p[3], const float r[12])
{
    // The physics rotation is row-major; OpenGL wants columns.
    const GLfloat m[16] = {r[0], r[4], r[8], 0, r[1], r[5], r[9], 0, r[2], r[6], r[10], 0, p[0], p[1], p[2], 1};
    glPushMatrix();
    glMultMatrixf(m);
}

// For example, (3, 2, 2) lands on (1, 1.2, 0).
void push_shadow_projection()
{
    // (x, y, z) -> (x - z, y - 0.4 z, 0): along the light direction (1, 0.4, 1) onto the floor.
    const GLfloat m[16] = {1, 0, 0, 0, 0, 1, 0, 0, -1, -0.4f, 0, 0, 0, 0, 0, 1};
    glPushMatrix();
    glMultMatrixf(m);
}

namespace {
struct BoxFace {
    float normal[3];
    float corner[4][3];  // signs of the half sides
    float tex[4][2];
};
// Corners run counterclockwise seen from outside, which back-face culling depends on. The faces
// share one texture: the z and y faces stack in quarters over s 0 to 0.8, and the x faces use the
// strip from 0.8 to 1.
constexpr BoxFace kBoxFaces[6] = {
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {{0, 0}, {0.8f, 0}, {0.8f, 0.25f}, {0, 0.25f}}},
    {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
     {{0, 0.75f}, {0, 0.5f}, {0.8f, 0.5f}, {0.8f, 0.75f}}},
    {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, {{0, 0.5f}, {0, 0.25f}, {0.8f, 0.25f}, {0.8f, 0.5f}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{0, 0.75f}, {0.8f, 0.75f}, {0.8f, 1}, {0, 1}}},
    {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}, {{1, 0.2f}, {1, 0}, {0.8f, 0}, {0.8f, 0.2f}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
     {{0.8f, 0.4f}, {1, 0.4f}, {1, 0.2f}, {0.8f, 0.2f}}},
};
}  // namespace

void draw_box_geometry(const float sides[3])
{
    const float a = sides[0] * 0.5f, b = sides[1] * 0.5f, c = sides[2] * 0.5f;
    glBegin(GL_QUADS);
    for (const BoxFace& f : kBoxFaces) {
        glNormal3fv(f.normal);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2fv(f.tex[k]);
            // With sides 2, 4, 6 the corner (1, -1, 1) becomes (1, -2, 3).
            glVertex3f(f.corner[k][0] * a, f.corner[k][1] * b, f.corner[k][2] * c);
        }
    }
    glEnd();
}
