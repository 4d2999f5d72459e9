#pragma once
// Where a shout made on this machine goes: four units ahead of the camera's eye, running along the
// camera's right vector.
struct ShoutRecord;

// The record of a shout made now (time: the frame tick), not yet in the ring.
ShoutRecord shout_ahead_of_camera(const char* text, int time);
// Adds it to the ring at once (a local match).
void place_shout(const char* text, int time);
