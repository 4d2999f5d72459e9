/*
 * Draws boxes, spheres, capsules and joints in one of two ways. While shader_path_active is set, a
 * draw function reduces its rotation to nine floats, hands the shape to the queue and returns
 * before touching GL state itself. Otherwise it draws at once with fixed-function OpenGL, where
 * the type picks a shadow, textured or plain branch. Those branches need a current context and the
 * display lists in shape_lists. GL state is not saved on entry: matrix pushes are popped before
 * return, while switches such as lighting and blending are put back to fixed resting values by
 * hand.
 */
#include <GL/glew.h>

#include <cmath>

#include "render/bump_mesh.h"
#include "render/draw_colour.h"
#include "render/shader/draw_queue.h"
#include "render/shape_queue.h"
#include "render/shapes.h"
#include "render/texture.h"

namespace {

// The null test comes before is_loaded, so a missing bump texture is never dereferenced. Callers
// rely on a true result when they read bump->texture without a check of their own.
bool bump_path(const Texture* bump)
{
    return bump_mapping_available && bump != nullptr && bump->is_loaded();
}

// Null gives 0, OpenGL's name for no texture, so a bump-mapped shape can be drawn without a colour
// texture.
GLuint name_of(const Texture* t)
{
    return t != nullptr ? t->texture : 0;
}

// Blending off unless the colour is translucent; texels at or below half the draw alpha are not drawn.
void textured_blend_and_alpha_test()
{
    glDisable(GL_BLEND);
    if (draw_colour[3] < 1.0f) glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    // The threshold follows the draw alpha because a fixed one would make faint shapes vanish. At
    // alpha 1 the limit is 0.5. At alpha 0.4 it is 0.2, so a solid texel dimmed to 0.4 still
    // passes.
    glAlphaFunc(GL_GREATER, draw_colour[3] * 0.5f);
}

// With null the texturing switch stays as it was. The box code calls this after
// material_from_draw_colour has turned texturing off, so an untextured box shows just its
// material.
void bind_if_given(Texture* texture)
{
    if (texture != nullptr) {
        glEnable(GL_TEXTURE_2D);
        texture->bind(true);
    }
}

// Builds the capsule from three unit lists, each under its own matrix because the scales differ.
// The side list spans z -1 to 1, so scaling z by half the length makes it exactly length long. The
// caps are scaled evenly by the radius and moved to the ends. Length therefore leaves out the
// caps: with length 4 and radius 1 the side runs from z -2 to 2 and the cap centres sit at those
// two heights.
void capsule_geometry(float length, float radius)
{
    // The scales change the length of the normals, and the side's scale is uneven, so lighting
    // would be wrong without renormalising.
    glEnable(GL_NORMALIZE);
    glPushMatrix();
    glScalef(radius, radius, length * 0.5f);
    glCallList(shape_lists.capsule_side);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, 0, length * 0.5f);
    glScalef(radius, radius, radius);
    glCallList(shape_lists.capsule_top);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, 0, -length * 0.5f);
    glScalef(radius, radius, radius);
    glCallList(shape_lists.capsule_bottom);
    glPopMatrix();
    glDisable(GL_NORMALIZE);
}

}  // namespace

void draw_body_box(const float position[3], const float* linear, const float* angular, const float rotation[12],
                   const float sides[3], int type, Texture* texture, Texture* bump)
{
    if (shader_path_active) {
        float r[9];
        rotation_3x3(rotation, r);
        // The queue takes half sides, so sides of 2, 4, 6 go in as 1, 2, 3. The immediate path
        // below passes full sides, which draw_box_geometry halves itself. The queue also takes
        // angular before linear velocity, the reverse of this function's parameters.
        const float half[3] = {sides[0] * 0.5f, sides[1] * 0.5f, sides[2] * 0.5f};
        queue_box(r, position, half, angular, linear, type, texture, bump);
        return;
    }
    if (type == SHAPE_SHADOW) {
        shadow_colour();
        // The projection is pushed before the body transform so that vertices are first placed in
        // the world and then flattened. In the other order the box would be flattened in its own
        // frame. Each push needs one of the two pops below.
        push_shadow_projection();
        push_body_transform(position, rotation);
        draw_box_geometry(sides);
        glEnable(GL_BLEND);
        glPopMatrix();
        glPopMatrix();
        glEnable(GL_LIGHTING);
        return;
    }
    if (type == SHAPE_TEXTURED) {
        glEnable(GL_BLEND);
        push_body_transform(position, rotation);
        material_from_draw_colour();
        glEnable(GL_DEPTH_TEST);
        // Has to follow material_from_draw_colour, which turns blending on for every colour.
        // Called earlier, its choice to leave opaque boxes unblended would be undone.
        textured_blend_and_alpha_test();
        if (bump_path(bump)) {
            draw_bump_box(position, rotation, sides, name_of(texture), bump->texture);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            bind_if_given(texture);
            draw_box_geometry(sides);
        }
        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
        // Blending on is the resting state, whatever the alpha test helper chose for this box.
        glEnable(GL_BLEND);
    } else {
        push_body_transform(position, rotation);
        material_from_draw_colour();
        glEnable(GL_DEPTH_TEST);
        glColor4f(1, 1, 1, 1);
        draw_box_geometry(sides);
        glPopMatrix();
    }
    glEnable(GL_LIGHTING);
}

void draw_body_sphere(const float position[3], const float* linear, const float* angular, const float rotation[12],
                      float radius, int type, Texture* texture, Texture* bump)
{
    if (shader_path_active) {
        float r[9];
        rotation_3x3(rotation, r);
        queue_sphere(r, position, angular, linear, radius, type, texture, bump);
        return;
    }
    const float x = position[0], y = position[1], z = position[2];
    if (type == SHAPE_SHADOW) {
        // The floor projection of the sphere along (1, 0.4, 1): an ellipse around (x - z, y - 0.4 z).
        shadow_colour();
        // h is the length of (1, 0.4, 1), as 1 + 0.16 + 1 = 2.16, and l scales (1, 0.4) to unit
        // length. The ellipse reaches radius * h along the light's floor direction and radius
        // across it. A sphere of radius 2 at (5, 3, 4) gives a centre of (1, 1.4), a long half
        // axis of about 2.94 and a short one of 2.
        const float h = std::sqrt(2.16f), l = 1.0f / std::sqrt(1.16f);
        // The fan starts on the rim instead of at the centre. As the ellipse is convex, 24 rim
        // points at 15 degree steps fill it with no closing vertex.
        glBegin(GL_TRIANGLE_FAN);
        for (int k = 0; k < 24; ++k) {
            const float a = k * 15.0f * 3.14159265f / 180.0f;
            const float u = radius * std::cos(a), v = radius * std::sin(a);
            const float px = l * (h * u - 0.4f * v) + x - z, py = l * (v + 0.4f * h * u) + y - 0.4f * z;
            glTexCoord2f(px + 0.5f, py + 0.5f);
            glVertex3f(px, py, 0);
        }
        glEnd();
        glEnable(GL_BLEND);
        glEnable(GL_LIGHTING);
        return;
    }
    if (type == SHAPE_FACING_DISC) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        material_from_draw_colour();
        // Comes after material_from_draw_colour, which turns lighting on; the disc takes its flat
        // colour from glColor4fv.
        glDisable(GL_LIGHTING);
        float modelview[16];
        // Read before the push below, while it still holds the view alone. push_body_transform
        // uses just the nine rotation elements, so the view's translation is dropped and position
        // takes its place. This works as long as the modelview holds no scale.
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        // Read as a row-major rotation, the column-major modelview is its own inverse rotation.
        push_body_transform(position, modelview);
        glColor4fv(draw_colour);
        glScalef(radius, radius, radius);
        glCallList(shape_lists.disc);
        glPopMatrix();
    } else if (type == SHAPE_TEXTURED) {
        material_from_draw_colour();
        push_body_transform(position, rotation);
        glEnable(GL_DEPTH_TEST);
        // Scaling by the radius also changes the normals: at radius 2 they would reach the
        // lighting at half length.
        glEnable(GL_NORMALIZE);
        glScalef(radius, radius, radius);
        textured_blend_and_alpha_test();
        glShadeModel(GL_SMOOTH);
        if (bump_path(bump)) {
            const float scale[3] = {radius, radius, radius};
            draw_bump_sphere(position, rotation, scale, name_of(texture), bump->texture);
        } else {
            glEnable(GL_TEXTURE_2D);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            if (texture != nullptr) texture->bind(true);
            glCallList(shape_lists.textured_sphere);
        }
        glPopMatrix();
        glShadeModel(GL_FLAT);
        glDisable(GL_NORMALIZE);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
    } else {
        material_from_draw_colour();
        push_body_transform(position, rotation);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        glScalef(radius, radius, radius);
        glShadeModel(GL_SMOOTH);
        glCallList(shape_lists.icosphere);
        glDisable(GL_NORMALIZE);
        glPopMatrix();
        glShadeModel(GL_FLAT);
    }
    glEnable(GL_LIGHTING);
}

void draw_body_capsule(const float position[3], const float* linear, const float* angular, const float rotation[12],
                       float length, float radius, int type, Texture* texture, Texture* bump)
{
    if (shader_path_active) {
        float r[9];
        rotation_3x3(rotation, r);
        queue_capsule(r, position, length, radius, angular, linear, type, texture, bump);
        return;
    }
    if (type == SHAPE_SHADOW) {
        shadow_colour();
        push_shadow_projection();
        push_body_transform(position, rotation);
        capsule_geometry(length, radius);
        glEnable(GL_BLEND);
        glPopMatrix();
        glPopMatrix();
        glEnable(GL_LIGHTING);
        return;
    }
    // Sets the material for both lit branches. It turns texturing off and blending on, so the
    // textured branch has to change those switches after this call.
    material_from_draw_colour();
    if (type == SHAPE_TEXTURED) {
        push_body_transform(position, rotation);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glShadeModel(GL_SMOOTH);
        textured_blend_and_alpha_test();
        if (bump_path(bump)) {
            const float size[3] = {radius, radius, length};
            draw_bump_capsule(position, rotation, size, name_of(texture), bump->texture);
        } else {
            if (texture != nullptr) texture->bind(true);
            capsule_geometry(length, radius);
        }
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
    } else {
        glShadeModel(GL_SMOOTH);
        push_body_transform(position, rotation);
        glEnable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        capsule_geometry(length, radius);
    }
    // Both branches above have pushed exactly one matrix, so this one pop serves either.
    glPopMatrix();
    glShadeModel(GL_FLAT);
    glEnable(GL_LIGHTING);
}

// Draws a joint as a whole sphere or as half of one, with an optional disc over the cut. The signs
// of cy, dz and bx choose the half, tested in that order, so a nonzero cy wins over the other two;
// their size does not matter in the immediate path.
void draw_joint(const float position[3], const float rotation[12], float radius, float bx, float cy, float dz,
                int flag, Texture* texture, Texture* bump)
{
    if (shader_path_active) {
        // The queue gets the rotation both with and without the joint's turn, and zero velocities
        // because a joint is passed none.
        float turned[9], unturned[9];
        joint_turned_rotation(rotation, bx, cy, dz, turned);
        rotation_3x3(rotation, unturned);
        const float zero[3] = {0, 0, 0};
        queue_mesh_object(turned, unturned, position, zero, zero, radius, joint_mesh_flags(texture, bump), texture,
                          bump);
        return;
    }
    glShadeModel(GL_FLAT);
    material_from_draw_colour();
    push_body_transform(position, rotation);
    glScalef(radius, radius, radius);
    glEnable(GL_DEPTH_TEST);
    // Cutting the sphere open exposes the back faces of its far side, which culling would remove.
    glDisable(GL_CULL_FACE);
    glEnable(GL_CLIP_PLANE0);
    const bool bumped = bump_path(bump);
    // An untextured sphere is turned together with its disc. A textured or bump-mapped one stays
    // in the joint's own frame, so its surface pattern is not turned, and the turn is applied
    // later for the disc alone.
    const bool turn_first = texture == nullptr && !bumped;

    // The half to keep (a clip plane in the joint's own frame) and the turn that orients the disc.
    GLdouble plane[4] = {0, 0, 0, 0};
    float turn_angle = 0, turn_axis[3] = {1, 0, 0};
    float disc_axis_x = 1;
    // A clip plane keeps points where its dot product with the position is not negative. With cy
    // below 0 the plane (0, 0, 1, 0) keeps z >= 0. The turn of 90 about x plus the disc's own 90
    // makes 180, so the disc faces -z, away from the half that is kept.
    if (cy < 0) {
        plane[2] = 1;
        turn_angle = 90;
    } else if (cy > 0) {
        plane[2] = -1;
        turn_angle = -90;
    } else if (dz < 0) {
        plane[1] = -1;
        turn_angle = turn_first ? -180 : 180;
    } else if (dz > 0) {
        plane[1] = 1;
    } else if (bx < 0) {
        plane[1] = 1;
        turn_angle = 90;
        turn_axis[0] = 0;
        turn_axis[1] = 1;
    } else if (bx > 0) {
        plane[1] = -1;
        turn_angle = 90;
        turn_axis[0] = 0;
        turn_axis[1] = 1;
        disc_axis_x = -1;
    } else {
        glDisable(GL_CLIP_PLANE0);  // all zero: the whole sphere
    }
    // OpenGL transforms the plane by the modelview current at this call, so it must come before
    // either turn; otherwise the cut would turn as well.
    glClipPlane(GL_CLIP_PLANE0, plane);
    if (turn_first && turn_angle != 0) glRotatef(turn_angle, turn_axis[0], turn_axis[1], turn_axis[2]);

    glEnable(GL_NORMALIZE);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (bumped) {
        const float scale[3] = {radius, radius, radius};
        draw_bump_sphere(position, rotation, scale, name_of(texture), bump->texture);
    } else if (texture != nullptr) {
        glShadeModel(GL_SMOOTH);
        texture->bind(true);
        glCallList(shape_lists.textured_sphere);
    } else {
        glShadeModel(GL_FLAT);
        glDisable(GL_TEXTURE_2D);
        glCallList(shape_lists.glut_sphere);
    }

    // The disc lies exactly in the cutting plane, so clipping must be off before it is drawn or
    // rounding could eat parts of it.
    glDisable(GL_CLIP_PLANE0);
    if (!turn_first && turn_angle != 0) glRotatef(turn_angle, turn_axis[0], turn_axis[1], turn_axis[2]);
    glDisable(GL_TEXTURE_2D);
    if (flag == SHAPE_JOINT_DISC) {
        glRotatef(90, disc_axis_x, 0, 0);
        glCallList(shape_lists.joint_disc);
    }
    glPopMatrix();
    glDisable(GL_NORMALIZE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
}
