#pragma once
// The per-frame speech-bubble texts: recorded with every simulated frame and played back with the frame
// snapshots of a finished match.

constexpr int kFrameTextFrames = 2048;

struct FrameText {
    int unused;
    char text[2][32];   // speech bubbles of players 0 and 1 that started in this frame
};

void record_frame_texts(int frame);
void play_frame_texts(int frame);
void clear_frame_texts();
const FrameText* get_frame_text(int frame);   // null out of range
