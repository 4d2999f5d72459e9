#pragma once
// Reads the moment to export from the physics state (positions, rotations and velocities straight from
// the bodies and geoms), the camera, the blood-drop pool, the players' looks and the impact markers.
// Main thread only, between two frames.

struct PovScene;

// Fills scene from the running match; 0, or 1 when no world exists (the scene then holds the camera
// and the blood pool only).
int pov_gather_scene(PovScene& scene);
