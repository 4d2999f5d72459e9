/*
 * Owns the shared drawing resources: unit-sized display lists, two GLU quadrics and the spot
 * texture. init_shape_resources makes the quadrics first, since compiling the GLU sphere uses one,
 * then uploads the texture and builds the lists. Drawing code scales the unit shapes to size.
 * free_shape_resources releases everything and zeroes the handles; all three public functions need
 * a current OpenGL context.
 */
#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "render/shape_meshes.h"
#include "render/shapes.h"

// A zero entry means that the list has not been built or has been freed.
ShapeLists shape_lists{};
GLUquadric* sphere_quadric = nullptr;
GLUquadric* disk_quadric = nullptr;
GLuint spot_texture = 0;
// Starts as the identity and is overwritten with the modelview by begin_billboards; billboards and
// spots both read it.
float billboard_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
bool shader_path_active = false;

namespace {

constexpr float kPi = 3.14159265358979f;

void icosphere()
{
    const std::vector<float> tris = icosphere_triangles();
    glBegin(GL_TRIANGLES);
    // Takes one vertex of three floats per step. On a unit sphere centred at the origin the
    // position is also the normal, so each triple is sent twice.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        glNormal3f(tris[i], tris[i + 1], tris[i + 2]);
        glVertex3f(tris[i], tris[i + 1], tris[i + 2]);
    }
    glEnd();
}

// pol is the angle from +z and az the angle around it. The t coordinate runs from 1 at the +z pole
// to 0 at the -z pole.
void sphere_vertex(float pol, float az, float s)
{
    const float x = std::sin(az) * std::sin(pol), y = std::cos(az) * std::sin(pol), z = std::cos(pol);
    glNormal3f(x, y, z);
    glTexCoord2f(s, 1.0f - pol / kPi);
    glVertex3f(x, y, z);
}

void textured_sphere()
{
    for (int i = 0; i < 24; ++i) {
        const float p0 = i * kPi / 24.0f, p1 = (i + 1) * kPi / 24.0f;
        glBegin(GL_QUAD_STRIP);
        // Runs to 24 inclusive, giving 25 columns 15 degrees apart. The last repeats the first
        // position but with s at 0 instead of 1, so the texture meets at a seam instead of running
        // backwards across one column.
        for (int j = 0; j <= 24; ++j) {
            const float az = j * kPi / 12.0f;
            sphere_vertex(p1, az, 1.0f - j / 24.0f);  // the lower edge first so the bands face out
            sphere_vertex(p0, az, 1.0f - j / 24.0f);
        }
        glEnd();
    }
}

// points counts the closing rim point, which repeats the first: fan(9) is an octagon and fan(25)
// has 24 sides.
void fan(int points)
{
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0.5f, 0.5f);
    glVertex3f(0, 0, 0);
    // With x as the sine and y as the cosine, a rising angle runs clockwise seen from +z. Counting
    // down makes the fan counterclockwise, so its front matches the normal.
    for (int k = points - 1; k >= 0; --k) {
        const float a = k * 2.0f * kPi / static_cast<float>(points - 1);
        glTexCoord2f((std::sin(a) + 1) * 0.5f, (std::cos(a) + 1) * 0.5f);
        glVertex3f(std::sin(a), std::cos(a), 0);
    }
    glEnd();
}

void quad()
{
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    // Each row is x, y, s, t. Two counterclockwise triangles cover the square from -1 to 1.
    const float v[6][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, -1, 0, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
    for (const auto& p : v) {
        glTexCoord2f(p[2], p[3]);
        glVertex3f(p[0], p[1], 0);
    }
    glEnd();
}

// The outer radius is 1 and inner is the radius of the hole. steps includes the closing column, so
// 33 steps give 32 segments.
void ring(float inner, int steps)
{
    glBegin(GL_QUAD_STRIP);
    glNormal3f(0, 0, 1);
    for (int i = 0; i < steps; ++i) {
        const float a = i * 2.0f * kPi / static_cast<float>(steps - 1);
        const float s = static_cast<float>(i) / static_cast<float>(steps - 1);
        glTexCoord2f(s, 1);
        glVertex3f(std::sin(a) * inner, std::cos(a) * inner, 0);
        glTexCoord2f(s, 0);
        glVertex3f(std::sin(a), std::cos(a), 0);
    }
    glEnd();
}

// An open tube of radius 1 from z 1 to -1 with 12 sides; column 12 repeats column 0 to close it.
void capsule_side()
{
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 12; ++i) {
        const float a = i * kPi / 6.0f;
        const float c = std::cos(a), s = std::sin(a);
        glNormal3f(c, s, 0);
        glTexCoord2f(0.2f, i / 12.0f);
        glVertex3f(c, s, 1);
        glTexCoord2f(0.8f, i / 12.0f);
        glVertex3f(c, s, -1);
    }
    glEnd();
}

void capsule_cap(bool top)
{
    for (int band = 0; band < 3; ++band) {
        glBegin(GL_QUAD_STRIP);
        for (const CapsuleVertex& v : capsule_cap_strip(band, top)) {
            glNormal3f(v.x, v.y, v.z);
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}

// Runs draw once while recording, so the list keeps the values seen then and later changes to
// globals do not reach it. A result of 0 means that no list name was available.
template <typename Draw>
GLuint compile(Draw draw)
{
    const GLuint list = glGenLists(1);
    if (list == 0) return 0;
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    return list;
}

// Mipmapped RGBA upload for the spot texture.
void upload_mipmapped(GLuint name, const unsigned char* pixels, int width, int height)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

int build_display_lists()
{
    ShapeLists& l = shape_lists;
    l.icosphere = compile(icosphere);
    // GLU's sphere stands in for GLUT's, which ends the program when GLUT was never initialised.
    l.glut_sphere = compile([] { gluSphere(sphere_quadric, 1.0, 12, 12); });
    l.textured_sphere = compile(textured_sphere);
    l.disc = compile([] { fan(9); });
    l.quad = compile(quad);
    l.joint_disc = compile([] { fan(25); });
    l.ring = compile([] { ring(0.8f, 33); });
    l.thin_ring = compile([] { ring(0.4f, 13); });
    l.capsule_side = compile(capsule_side);
    l.capsule_top = compile([] { capsule_cap(true); });
    l.capsule_bottom = compile([] { capsule_cap(false); });
    // Failure is checked after all builds have been tried. Lists that did succeed stay in
    // shape_lists, where free_shape_resources can release them.
    const GLuint all[] = {l.icosphere, l.glut_sphere, l.textured_sphere, l.disc, l.quad, l.joint_disc,
                          l.ring, l.thin_ring, l.capsule_side, l.capsule_top, l.capsule_bottom};
    for (GLuint list : all) {
        if (list == 0) {
            std::fprintf(stderr, "build_display_lists: a display list could not be made\n");
            return 1;
        }
    }
    return 0;
}

// Returns 0 on success and 1 on failure. A failure leaves whatever was already made in the
// globals, so cleanup is still needed.
int init_shape_resources()
{
    sphere_quadric = gluNewQuadric();
    disk_quadric = gluNewQuadric();
    if (sphere_quadric == nullptr || disk_quadric == nullptr) {
        std::fprintf(stderr, "init_shape_resources: no GLU quadric\n");
        return 1;
    }
    // Must be set before the lists are built, because gluSphere emits texture coordinates into the
    // list only when this is on.
    gluQuadricTexture(sphere_quadric, GL_TRUE);
    gluQuadricTexture(disk_quadric, GL_TRUE);
    std::vector<unsigned char> spot(128 * 128 * 4);
    for (int a = 0; a < 128; ++a) {
        for (int c = 0; c < 128; ++c) {
            // Four bytes per texel, row by row: a = 1, c = 2 starts at (128 + 2) * 4 = 520.
            unsigned char* p = &spot[(static_cast<std::size_t>(a) * 128 + static_cast<std::size_t>(c)) * 4];
            // Texels outside the spot are white too and differ only in alpha, so filtering does
            // not pull a dark rim into the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = spot_texel_inside(a, c) ? 255 : 0;
        }
    }
    glGenTextures(1, &spot_texture);
    upload_mipmapped(spot_texture, spot.data(), 128, 128);
    return build_display_lists();
}

// Also handles a partly finished init, since zero and null handles are skipped. A second call
// finds only those and releases nothing.
void free_shape_resources()
{
    ShapeLists& l = shape_lists;
    for (GLuint* list : {&l.icosphere, &l.glut_sphere, &l.textured_sphere, &l.disc, &l.quad, &l.joint_disc,
                         &l.ring, &l.thin_ring, &l.capsule_side, &l.capsule_top, &l.capsule_bottom}) {
        if (*list != 0) glDeleteLists(*list, 1);
        *list = 0;
    }
    if (sphere_quadric != nullptr) gluDeleteQuadric(sphere_quadric);
    if (disk_quadric != nullptr) gluDeleteQuadric(disk_quadric);
    sphere_quadric = disk_quadric = nullptr;
    if (spot_texture != 0) glDeleteTextures(1, &spot_texture);
    spot_texture = 0;
}
