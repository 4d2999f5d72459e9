#pragma once
// Puts the game flow's functions (ghost preview, turn commit, pause, match sounds, player pick) into
// the match's host slots, and the sound log's frame source on the match frame.
void install_game_flow();
