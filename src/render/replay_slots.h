#pragma once
// Fills the replay code's slots for the renderer's camera keyframes, keyframe playback state, camera
// mode and blood-drop lives, so replays carry their camera paths and snapshots restore their blood.
void install_render_replay_slots();
