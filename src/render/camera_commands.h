#pragma once
// The camera as the key map and the replays drive it: the key map's camera commands, the keyframe
// recording tick, the held camera keys of every loop pass, and the keyframes as replays carry them.
struct CameraKey;

// A CameraCommand of the match's host (match/host.h): modes, field of view, keyframe states.
void camera_command(int command);
// Every frame: while recording (state 2), a keyframe every tenth match frame.
void camera_record_tick(int match_frame);
// Every loop pass: the held camera keys move the camera of the current mode; during keyframe playback
// nothing moves until a key is held, which ends the playback. Returns the held keys.
int camera_key_tick();
// The keyframe in a slot as a replay writes it: 0, or 1 when the slot is out of range or unused.
int camera_keyframe_of(int slot, CameraKey* out);
