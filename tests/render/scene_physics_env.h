#pragma once
// The physics engine is started once for the whole render test binary and stopped at its end.
bool scene_physics_started();
