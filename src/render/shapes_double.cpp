/*
 * Accepts double-precision shapes and ODE geoms, narrows them to float and passes them to the
 * float drawing functions. draw_geom reads a geom's class, pose, size and body velocities, then
 * calls the matching double version, which converts through to_floats. ODE's dReal pointers go
 * straight into const double parameters, so this builds only against a double-precision ODE.
 */
#include <ode/ode.h>

#include "render/shapes.h"
#include "render/shapes_geom.h"

namespace {

// Holds the converted arrays by value, so the pointers handed to a draw function stay valid until
// the calling wrapper returns.
struct Floats {
    float p[3], l[3], a[3], r[12];
};

// A null velocity becomes zeros, whereas position and rotation are read without a test and must be
// given. The rotation has 12 values, three rows of four, and the padding column is copied along.
Floats to_floats(const double* p, const double* l, const double* a, const double* r)
{
    Floats f{};
    for (int i = 0; i < 3; ++i) {
        f.p[i] = static_cast<float>(p[i]);
        f.l[i] = l != nullptr ? static_cast<float>(l[i]) : 0.0f;
        f.a[i] = a != nullptr ? static_cast<float>(a[i]) : 0.0f;
    }
    for (int i = 0; i < 12; ++i) f.r[i] = static_cast<float>(r[i]);
    return f;
}

}  // namespace

void draw_body_box_d(const double position[3], const double linear[3], const double angular[3],
                     const double rotation[12], const double sides[3], int type, Texture* texture, Texture* bump)
{
    const Floats f = to_floats(position, linear, angular, rotation);
    const float s[3] = {static_cast<float>(sides[0]), static_cast<float>(sides[1]), static_cast<float>(sides[2])};
    draw_body_box(f.p, f.l, f.a, f.r, s, type, texture, bump);
}

void draw_body_sphere_d(const double position[3], const double linear[3], const double angular[3],
                        const double rotation[12], double radius, int type, Texture* texture, Texture* bump)
{
    const Floats f = to_floats(position, linear, angular, rotation);
    draw_body_sphere(f.p, f.l, f.a, f.r, static_cast<float>(radius), type, texture, bump);
}

void draw_body_capsule_d(const double position[3], const double linear[3], const double angular[3],
                         const double rotation[12], double length, double radius, int type, Texture* texture,
                         Texture* bump)
{
    const Floats f = to_floats(position, linear, angular, rotation);
    draw_body_capsule(f.p, f.l, f.a, f.r, static_cast<float>(length), static_cast<float>(radius), type, texture,
                      bump);
}

// A joint carries no velocities, so nulls go in and the resulting zeros are not used.
void draw_joint_d(const double position[3], const double rotation[12], double radius, double bx, double cy,
                  double dz, int flag, Texture* texture, Texture* bump)
{
    const Floats f = to_floats(position, nullptr, nullptr, rotation);
    draw_joint(f.p, f.r, static_cast<float>(radius), static_cast<float>(bx), static_cast<float>(cy),
               static_cast<float>(dz), flag, texture, bump);
}

void draw_marker_sphere_d(const double position[3], double radius)
{
    static const double zero[3] = {0.0, 0.0, 0.0};
    // Row-major with four values per row, which puts the ones at indices 0, 5 and 10.
    static const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    draw_body_sphere_d(position, zero, zero, identity, radius, SHAPE_PLAIN, nullptr, nullptr);
}

// Draws a geom at its current pose. A null geom or an unhandled class is ignored without any
// report.
void draw_geom(dGeomID geom, int type, Texture* texture, Texture* bump)
{
    if (geom == nullptr) return;
    const int cls = dGeomGetClass(geom);
    // Tested before the pose is read, because ODE geoms such as planes have no position or
    // rotation to ask for.
    if (cls != dSphereClass && cls != dBoxClass && cls != dCapsuleClass && cls != dGeomTransformClass) return;
    static const dReal kZero[3] = {0, 0, 0};
    // A geom without a body is static scenery, so its velocities are taken as zero.
    const dBodyID body = dGeomGetBody(geom);
    const dReal* linear = body != nullptr ? dBodyGetLinearVel(body) : kZero;
    const dReal* angular = body != nullptr ? dBodyGetAngularVel(body) : kZero;
    const dReal* position = dGeomGetPosition(geom);
    const dReal* rotation = dGeomGetRotation(geom);
    if (cls == dSphereClass) {
        draw_body_sphere_d(position, linear, angular, rotation, dGeomSphereGetRadius(geom), type, texture, bump);
    } else if (cls == dBoxClass) {
        dVector3 sides;
        dGeomBoxGetLengths(geom, sides);
        draw_body_box_d(position, linear, angular, rotation, sides, type, texture, bump);
    } else if (cls == dCapsuleClass) {
        dReal radius = 0, length = 0;
        // ODE returns the radius first and the length second, while draw_body_capsule_d takes the
        // length first.
        dGeomCapsuleGetParams(geom, &radius, &length);
        draw_body_capsule_d(position, linear, angular, rotation, length, radius, type, texture, bump);
    } else {
        // A geometry transform: the sphere inside it at the composed position and rotation.
        // Deprecated in ODE 0.16 but still the way to reach what a transform holds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const dGeomID inner = dGeomTransformGetGeom(geom);
#pragma GCC diagnostic pop
        // A transform that is empty or holds anything but a sphere draws nothing.
        if (inner == nullptr || dGeomGetClass(inner) != dSphereClass) return;
        const dReal* inner_position = dGeomGetPosition(inner);
        const dReal* inner_rotation = dGeomGetRotation(inner);
        dVector3 composed_position;
        dMatrix3 composed_rotation;
        // The inner offset is turned by the outer rotation and then moved by the outer position.
        // With the transform at (1, 2, 3), turned 90 degrees about z, an inner offset of (1, 0, 0)
        // becomes (0, 1, 0) and ends at (1, 3, 3).
        dMultiply0_331(composed_position, rotation, inner_position);
        for (int i = 0; i < 3; ++i) composed_position[i] += position[i];
        // The outer rotation stands on the left, so the inner one acts first. The velocities
        // passed on are still those of the transform's body.
        dMultiply0_333(composed_rotation, rotation, inner_rotation);
        draw_body_sphere_d(composed_position, linear, angular, composed_rotation, dGeomSphereGetRadius(inner), type,
                           texture, bump);
    }
}
