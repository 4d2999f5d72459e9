#include "render/blood_drops.h"

#include "match/world/world_build.h"

// Live drops take the simulation's default damping every step, as the fighters' bodies do.
void damp_blood_drops()
{
    for (int i = 0; i < blood_drop_count; ++i) {
        BloodBody* d = get_blood_drop(i);
        if (d && d->life > 0 && d->body)
            damp_body_default(d->body, dBodyGetLinearVel(d->body), dBodyGetAngularVel(d->body));
    }
}
