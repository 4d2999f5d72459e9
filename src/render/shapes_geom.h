#pragma once
// Draws a physics geom by its class: sphere, box, capsule, or a geometry transform holding a sphere.
#include <ode/ode.h>

struct Texture;

void draw_geom(dGeomID geom, int type, Texture* texture, Texture* bump);
