#pragma once
// Puts the game flow's functions (ghost preview, turn commit, pause, match sounds, player pick) into
// the match's host slots, the sound log's frame source on the match frame, the replay host's sound
// log and impact-marker slots, and the setup file's volume slots.
void install_game_flow();
