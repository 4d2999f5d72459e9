#pragma once
// The fighter's definitions scaled across (sx), front to back (sy) and up (sz), from the built-in rows.
#include "match/world/body_defs.h"

void build_scaled_body_template(BodyDef* bodies, JointDef* joints, float sx, float sy, float sz);
