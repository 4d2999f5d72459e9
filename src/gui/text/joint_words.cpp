/*
 * Maps joint numbers, motor states and counts to fixed display texts. The results point to string
 * literals, so callers neither free them nor need to copy them.
 */
#include "gui/text/joint_words.h"

namespace {

constexpr int JOINTS = 20;
constexpr const char* JOINT_NAMES[JOINTS] = {
    "NECK",        "CHEST",       "LUMBAR",      "ABS",        "RIGHT PECS",  "RIGHT SHOULDER", "RIGHT ELBOW",
    "LEFT PECS",   "LEFT SHOULDER", "LEFT ELBOW", "RIGHT WRIST", "LEFT WRIST", "RIGHT GLUTE",    "LEFT GLUTE",
    "RIGHT HIP",   "LEFT HIP",    "RIGHT KNEE",  "LEFT KNEE",  "RIGHT ANKLE", "LEFT ANKLE",
};

// Forward and back words by the kind of joint; every other joint extends forward.
struct MotionWords {
    int joint;  // -1: the row for every joint not listed
    const char* forward;
    const char* back;
};
// The search takes the first match, so the -1 row has to stay last; placed earlier it would hide
// the rows after it. Joint 0 has no row and gets "EXTENDING" and "CONTRACTING", as does a number
// outside the joint range.
constexpr MotionWords MOTION_WORDS[] = {
    {1, "RIGHT ROTATING", "LEFT ROTATING"},
    {2, "RIGHT BENDING", "LEFT BENDING"},
    {3, "CONTRACTING", "EXTENDING"},
    {12, "CONTRACTING", "EXTENDING"},
    {13, "CONTRACTING", "EXTENDING"},
    {14, "CONTRACTING", "EXTENDING"},
    {15, "CONTRACTING", "EXTENDING"},
    {18, "CONTRACTING", "EXTENDING"},
    {19, "CONTRACTING", "EXTENDING"},
    {5, "LOWERING", "RAISING"},
    {8, "LOWERING", "RAISING"},
    {-1, "EXTENDING", "CONTRACTING"},
};

constexpr const char* STARS = "***************";  // 15
constexpr int MAX_STARS = 15;

}  // namespace

const char* joint_display_name(int joint)
{
    return joint >= 0 && joint < JOINTS ? JOINT_NAMES[joint] : "XXX";
}

const char* joint_action_word(int state, int joint)
{
    if (state == 3) return "HOLDING";
    if (state == 4) return "RELAXING";
    if (state != 1 && state != 2) return "???";
    for (const MotionWords& row : MOTION_WORDS)
        if (row.joint == joint || row.joint == -1) return state == 1 ? row.forward : row.back;
    return "???";
}

const char* star_string(int n)
{
    if (n < 0) return "";
    if (n > MAX_STARS) return "MANY";
    // Returns the tail of the one literal: n = 3 skips 12 characters and leaves three stars, and n
    // = 15 skips none.
    return STARS + (MAX_STARS - n);
}
