#pragma once
// The last guard behind the value ranges: after a step, every moving body the match owns must have a
// finite state within reach of the collision grid. A state beyond that (a value no check foresaw, or a
// chain of events the solver could only answer wildly) would make the engine abort at its next collide.

// 1 when every body of the match side (real fighters, their objects and blood) or of the ghost side
// (the ghost copies and their objects) is sane, else 0.
int physics_state_sane(int ghost_side);
// Every body of that side still, and each one that is not sane put back at the origin, so that
// colliding and stepping again are safe.
void settle_bodies(int ghost_side);
