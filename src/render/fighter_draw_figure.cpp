// The default fighter drawn scaled per axis (the script function draw_zelk).
#include "match/world/body_defs.h"
#include "match/world/scaled_body.h"
#include "render/draw_colour.h"
#include "render/fighter_draw.h"
#include "render/shapes.h"

// Builds a temporary template on the stack and draws it directly, so no player record or ODE
// object is touched. The scale factors go only into the template build; the drawing calls use its
// positions and sizes as they are, with no offset and no rotation.
void draw_scaled_figure(float sx, float sy, float sz)
{
    BodyDef bodies[NUM_BODIES];
    JointDef joints[NUM_JOINTS];
    build_scaled_body_template(bodies, joints, sx, sy, sz);
    static const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    static const float zero[3] = {0, 0, 0};
    set_draw_colour_id(8);
    for (const JointDef& j : joints)
        draw_body_sphere(j.pos, zero, zero, identity, j.radius, SHAPE_PLAIN, nullptr, nullptr);
    for (const BodyDef& b : bodies) {
        switch (b.shape) {
        case SHAPE_SPHERE: draw_body_sphere(b.pos, zero, zero, identity, b.sides[0], SHAPE_PLAIN, nullptr, nullptr); break;
        case SHAPE_BOX: draw_body_box(b.pos, zero, zero, identity, b.sides, SHAPE_PLAIN, nullptr, nullptr); break;
        case SHAPE_CAPSULE:
            // The capsule passes sides[1] ahead of sides[0], so the order matters here; a sphere
            // needs only sides[0].
            draw_body_capsule(b.pos, zero, zero, identity, b.sides[1], b.sides[0], SHAPE_PLAIN, nullptr, nullptr);
            break;
        default: break;
        }
    }
}
