#pragma once
// One simulated frame of the match (the forces, thrust and speed limits it applies: world/motion.h).
#include "match/world/motion.h"

// What happened in a frame that the game flow acts on after the step, in this order: the autosave, then
// the next replay of the slideshow or the playback of a finished server match, then the slideshow that
// follows an exhibition's end.
struct FrameEvents {
    int match_ended = 0;          // the match ended in this frame
    int autosave_due = 0;         // a live match ended with autosaving on: the replay is to be written
    int next_replay_due = 0;      // slideshow: 100 frames after the end, the next replay of the folder
    int result_playback_due = 0;  // server match with results: 100 frames after the end, play it back
    int slideshow_due = 0;        // the exhibition end time passed in a local live match
};

FrameEvents step_game_frame(int skip);
// Ends a match whose bodies left any sane state in a step (physics_guard.h): it stops at its last sane
// frame, paused, with a message in the chat, and the program goes on.
void end_broken_match();
void set_end_time();
void bleed_from_joint(int player, int joint);
