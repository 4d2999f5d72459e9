#pragma once
// The ghost preview: while the match is frozen, each real player's ghost copy (slot num_players + i,
// in the ghost collision space) runs ahead with the chosen joint states. Every computed ghost frame's
// poses are stored; once the store holds the whole preview it is shown in a loop without simulating.

struct GhostMode {
    int id;
    const char* name;
    float speed;  // carried, not used
    int frames;   // -1: the first value of the rules' turnframes list
    int flags;
};

inline constexpr int kGhostFlagTurnframes = 4;  // the length is the first turnframes value
inline constexpr int kGhostFlagEndsOnRepeat = 8; // choosing the row again ends the preview

inline constexpr GhostMode ghost_modes[] = {
    {0, "", 1.0f, 100, 11},        {1, "long", 1.0f, 400, 3},  {2, "turnframe", 1.0f, -1, 6},
    {3, "stats", 1.0f, 100, 27},   {4, "console", 1.0f, 100, 11}, {5, "slow", 0.5f, 100, 3},
};
inline constexpr int kGhostModeCount = 6;

// The pose store holds at least the longest fixed row ("long", 400 frames) and grows with a longer
// "turnframe" row up to kGhostStoreMaxFrames; a preview longer than that is simulated every time.
inline constexpr int kGhostStoreMinFrames = 400;
inline constexpr int kGhostStoreMaxFrames = 2048;

extern int ghost_preference;     // 0 none, 1 one player, 2 all players; 1 at start
extern int ghost_store_complete; // 1 once the store holds the whole preview

int set_ghost_mode(int row);     // 1 refused (bad row, running, over, one replay playing)
void ghost_one(int player);      // -1: no player previewed (an empty preview)
void ghost_both();
void ghost_off();
// A new turn's preview: the store is cleared (it belongs to the last turn), then all players or the selected one.
void start_ghost_preview(int all_players);
// Ends the preview when one is shown.
void end_ghost_preview();
void toggle_ghost_one();
void toggle_ghost_both();
void spectator_ghost_click(int player);
void refresh_ghost(int clear_store);
int copy_player_to_ghost(int player, int ghost, int mode);

void step_ghost_frame();
void play_stored_ghost_frame();
// The frame callback's ghost step: replay the store when it is complete, else compute the next frame.
void run_ghost_frame();
int snapshot_ghost_frame(int frame);  // 1 when the frame is outside the store
int restore_ghost_frame(int frame);   // 1 when the frame was never stored
int ghost_stored_frames();            // frames stored since the store was last cleared
void clear_ghost_store();
// Effective preview length of the chosen row (at least 1).
int ghost_row_length(int row);
