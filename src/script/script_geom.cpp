/*
 * Reads and changes the sizes of ODE geoms by their shape class, using the same slot order in both
 * directions so that sizes read from a geom can be written back.
 */
#include "script/script_geom.h"

int geom_used_sides(dGeomID geom)
{
    switch (dGeomGetClass(geom)) {
    case dSphereClass: return 1;
    case dCapsuleClass: return 2;
    default: return 3;
    }
}

void geom_sides(dGeomID geom, dReal out[3])
{
    // Cleared first because a sphere fills one slot, a capsule two and an unlisted shape none.
    out[0] = out[1] = out[2] = 0;
    switch (dGeomGetClass(geom)) {
    case dSphereClass: out[0] = dGeomSphereGetRadius(geom); break;
    case dBoxClass: {
        dVector3 lengths;
        dGeomBoxGetLengths(geom, lengths);
        for (int k = 0; k < 3; ++k) out[k] = lengths[k];
        break;
    }
    case dCapsuleClass: dGeomCapsuleGetParams(geom, &out[0], &out[1]); break;
    default: break;
    }
}

void resize_geom(dGeomID geom, const double sides[3])
{
    // Slots a shape does not use are ignored, and a geom of any other class is left unchanged.
    switch (dGeomGetClass(geom)) {
    case dSphereClass: dGeomSphereSetRadius(geom, sides[0]); break;
    case dBoxClass: dGeomBoxSetLengths(geom, sides[0], sides[1], sides[2]); break;
    case dCapsuleClass: dGeomCapsuleSetParams(geom, sides[0], sides[1]); break;
    default: break;
    }
}

void euler_rotation(const double radians[3], dReal out[12])
{
    dRFromEulerAngles(out, radians[0], radians[1], radians[2]);
}
