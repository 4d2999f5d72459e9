#include "match/turn/frame_texts.h"

#include <cstring>

#include "match/world/players.h"
#include "shell/base/text_helpers.h"

namespace {

FrameText frame_texts[kFrameTextFrames];
// Frames at and above this one hold no text since the last clear: a clear stops here.
int frames_used = 0;

}  // namespace

void clear_frame_texts()
{
    std::memset(frame_texts, 0, sizeof frame_texts[0] * static_cast<std::size_t>(frames_used));
    frames_used = 0;
}

const FrameText* get_frame_text(int frame)
{
    return frame >= 0 && frame < kFrameTextFrames ? &frame_texts[frame] : nullptr;
}

void record_frame_texts(int frame)
{
    // Frames past the table are not kept (a long match must not write past it).
    if (frame < 0 || frame >= kFrameTextFrames) return;
    for (int i = 0; i < 2 && i < get_players_created(); ++i) {
        const PlayerRecord* p = get_player(i);
        // The history records a bubble once and clears its shown flag earlier in the same frame step, so the
        // bubble counts as set here by its text and its start frame.
        if (p->emote_text[0] != '\0' && p->emote_frame == frame) {
            n_strncpyz(frame_texts[frame].text[i], p->emote_text, 32);
            if (frame + 1 > frames_used) frames_used = frame + 1;
        }
    }
}

void play_frame_texts(int frame)
{
    if (frame < 0 || frame >= kFrameTextFrames) return;
    for (int i = 0; i < 2 && i < get_players_created(); ++i)
        if (frame_texts[frame].text[i][0] != '\0') set_player_emote(i, frame_texts[frame].text[i], 5);
}

