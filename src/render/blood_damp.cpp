#include "render/blood_drops.h"

#include "match/world/world_build.h"

namespace {

// On the floor (its collision sphere of 0.1 touching it) and all but still.
bool lies_still(dBodyID body)
{
    const dReal* p = dBodyGetPosition(body);
    const dReal* v = dBodyGetLinearVel(body);
    const dReal* w = dBodyGetAngularVel(body);
    const double speed = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    const double spin = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    return p[2] < 0.101 && speed < 1e-4 && spin < 1e-2;
}

}  // namespace

// Live drops take the simulation's default damping every step, as the fighters' bodies do.
void damp_blood_drops()
{
    for (int i = 0; i < blood_drop_count; ++i) {
        BloodBody* d = get_blood_drop(i);
        if (!d || d->life <= 0 || !d->body || !dBodyIsEnabled(d->body)) continue;
        if (lies_still(d->body)) {
            d->resting = 1;
            dBodyDisable(d->body);
            if (d->geom) dGeomDisable(d->geom);
            continue;
        }
        damp_body_default(d->body, dBodyGetLinearVel(d->body), dBodyGetAngularVel(d->body));
    }
}
