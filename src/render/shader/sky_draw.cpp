/*
 * Draws the textured sky dome and the sun sprite, and on request both again mirrored below the
 * floor in the mirror's tint. draw_sky sets the GL state, while the context supplies the program,
 * the dome mesh and the transform setters, any of which may be absent. Without depth testing, draw
 * order alone layers the picture, so the sky has to come before the scenery, and the depth test is
 * still off on return.
 */
#include "render/shader/sky_draw.h"

#include "render/shader/sky_textures.h"
#include "render/world_look_state.h"
#include "shell/base/vector_math.h"

namespace {
constexpr float kDomeScale = 950.0f;
constexpr float kSunDistance = 550.0f;
constexpr float kSunHalfSize = 41.25f;  // 0.075 of the distance
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr float kOrigin[3] = {0, 0, 0};

void set_colour(GLuint program, float r, float g, float b, float a)
{
    glColor4f(r, g, b, a);
    if (program != 0)
        glUniform4f(glGetUniformLocation(program, "globalcolor"), r, g, b, a);
}

// Without a setter the texture matrix keeps its earlier value.
void set_transform(void (*set)(const float*, const float*), const float m[9], const float pos[3])
{
    if (set != nullptr)
        set(m, pos);
}

void draw_dome(const SkyDrawContext& context)
{
    if (context.draw_dome != nullptr)
        context.draw_dome();
}
}  // namespace

// Builds two triangles facing the origin, spanned by a and b at right angles to the sun's
// direction, which is taken to have unit length. For a sun overhead at (0, 0, 1), a points along
// (1, 0, 0), b along (0, 1, 0) and the centre is (0, 0, 550), with corners 41.25 to each side.
// Seen from the origin the corners run clockwise, matching the front face draw_sky sets for the
// unmirrored pass.
void sun_sprite_vertices(const float sun_light_dir[3], SunSpriteVertex out[6])
{
    const Vec3f sun{sun_light_dir[0], sun_light_dir[1], sun_light_dir[2]};
    Vec3f a = sun.cross(Vec3f{0, 0, 1});
    // Overhead the cross product vanishes; the quad then lies along x and y.
    if (a.x * a.x + a.y * a.y + a.z * a.z < 1e-12f)
        a = Vec3f{1, 0, 0};
    a = a.normalized();
    const Vec3f b = sun.cross(a).normalized() * kSunHalfSize;
    a = a * kSunHalfSize;
    const Vec3f centre = sun * kSunDistance;
    const Vec3f facing = (Vec3f{0, 0, 0} - sun).normalized();
    static constexpr float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int n = 0; n < 6; ++n) {
        const float u = corners[n][0], v = corners[n][1];
        SunSpriteVertex& o = out[n];
        o.position[0] = centre.x + a.x * u + b.x * v;
        o.position[1] = centre.y + a.y * u + b.y * v;
        o.position[2] = centre.z + a.z * u + b.z * v;
        o.normal[0] = facing.x;
        o.normal[1] = facing.y;
        o.normal[2] = facing.z;
        o.texcoord[0] = u > 0 ? 1.0f : 0.0f;
        o.texcoord[1] = v > 0 ? 1.0f : 0.0f;
    }
}

void draw_sun_sprite()
{
    if (!world_look.sharp_shadow)
        return;
    SunSpriteVertex quad[6];
    sun_sprite_vertices(world_look.sun_light_dir, quad);
    // The vertices come from client memory: with an array buffer bound, the pointers below would
    // be taken as offsets into it. glDrawArrays reads them before it returns, so the local array
    // lives long enough.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(SunSpriteVertex), quad[0].position);
    glNormalPointer(GL_FLOAT, sizeof(SunSpriteVertex), quad[0].normal);
    glTexCoordPointer(2, GL_FLOAT, sizeof(SunSpriteVertex), quad[0].texcoord);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void draw_sky(int draw_sun, int parts, const SkyDrawContext& context)
{
    if (!world_look.sky_on)
        return;
    const WorldLook& look = world_look;
    const float* sun = look.sun_color;  // blue, green, red
    // Unlike the sun colour this is in red, green, blue order, so the products below pair
    // mirror[0] with sun[2].
    const float* mirror = look.mirror_color;
    const GLuint program = context.program;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sky_texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
    if (program != 0)
        glUniform2f(glGetUniformLocation(program, "lightfov"), 0.0f, 2.0f);
    set_colour(program, 2.0f, 2.0f, 2.0f, 0.0f);
    const float dome[9] = {kDomeScale, 0, 0, 0, kDomeScale, 0, 0, 0, kDomeScale};
    const float* eye = context.camera_world_pos != nullptr ? context.camera_world_pos : kOrigin;
    // The dome follows the camera across the floor but not in height: an eye at (3, 4, 2) gives
    // (3, 4, 0), which keeps the horizon at floor level.
    const float centre[3] = {eye[0], eye[1], 0.0f};
    set_transform(context.set_object_transform, dome, centre);
    // The camera sees the inside of the dome.
    glFrontFace(GL_CW);
    if (parts & kSkyDome) {
        draw_dome(context);
        glBindTexture(GL_TEXTURE_2D, sun_texture);
        // The sprite's vertices are already in world space, so the dome's scale and offset must
        // not apply to them.
        set_transform(context.set_object_transform, kIdentity, kOrigin);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (draw_sun) {
            set_colour(program, sun[2], sun[1], sun[0], 1.0f);
            draw_sun_sprite();
        }
    }
    glDisable(GL_BLEND);
    // Mirroring reverses the winding, so counter-clockwise faces are now the visible ones.
    glFrontFace(GL_CCW);
    if (parts & kSkyMirroredDome) {
        set_colour(program, mirror[0] * 2.0f, mirror[1] * 2.0f, mirror[2] * 2.0f, 0.0f);
        set_transform(context.set_mirrored_object_transform, dome, centre);
        glBindTexture(GL_TEXTURE_2D, sky_texture);
        draw_dome(context);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The sun's mirror image: the sun quad's own (identity) transform, mirrored.
        set_transform(context.set_mirrored_object_transform, kIdentity, kOrigin);
        glBindTexture(GL_TEXTURE_2D, sun_texture);
        glEnable(GL_BLEND);
        if (draw_sun) {
            set_colour(program, mirror[0] * sun[2], mirror[1] * sun[1], mirror[2] * sun[0], 1.0f);
            draw_sun_sprite();
        }
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}
