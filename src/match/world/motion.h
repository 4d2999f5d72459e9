#pragma once
// What moves the bodies besides the motors: gravity, the rules' constant forces, the thrust of body parts
// and objects, and the limits on spin and speed that every frame applies.

constexpr double STEP_SIZE = 0.006;  // seconds of physics per frame

void apply_world_forces();      // gravity of the rules, then the constant forces
void apply_constant_forces();   // the rules' constant body and object forces, every frame
void apply_thrust(int frame);
void limit_velocities();
