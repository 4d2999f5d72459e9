#pragma once
// Hard sun shadows of the GLSL path (the world look's sharp_shadow): shadow volumes counted in the
// stencil buffer with an additive sun pass that lights each object where it is not in shadow, and the
// objects' outlines projected along the sun onto the floor, taking the sun's share of the floor light
// away once per pixel.

// After the lit objects (their ids in the stencil): the volumes of every opaque object and of its mirror
// image with the option reflection, then the sun light where the stencil still holds each object's id.
void draw_object_shadows();
// Inside the floor pass, after the floor and its stains.
void draw_floor_shadows();
