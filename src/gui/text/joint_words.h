#pragma once
// The words the player reads for joints: a joint's display name, what it does in a motor state, and a
// row of stars for a count.

// "NECK" .. "LEFT ANKLE" for joints 0..19, "XXX" for any other number.
const char* joint_display_name(int joint);
// The word for a joint in state 1 forward, 2 back, 3 hold or 4 relax; "???" for any other state.
const char* joint_action_word(int state, int joint);
// n stars for 0..15, "MANY" from 16; a negative count shows nothing.
const char* star_string(int n);
