#pragma once
// Dismemberment and fracture, and how a match ends (the ground rules of a disqualification: ground_rules.h).

float dismember_threshold(int player, int joint, double angle);
float fracture_threshold(int player, int joint, double angle);
void check_joint_breaks(int player);
void apply_announced_breaks(int frame);
int break_joint(int player, int joint, int kind);
int dismember_now(int player, int joint);
void end_match(int result, const int* winners, int num_winners, const int* losers, int num_losers);
int decide_winner();
int apply_server_result();

// Breaks the server announced, per player and joint: kind and match frame.
struct AnnouncedBreak {
    int kind;
    int frame;
};
AnnouncedBreak* get_announced_break(int player, int joint);
void clear_announced_breaks();

// The result line the server sent for this match (written by the line handlers).
struct ServerResult {
    int arrived;
    int frame;
    int result;
    int winners[2], num_winners;
    int losers[2], num_losers;
    float injury[2], score[2];
    int keep_player_values;   // 1: the server gave no injuries and scores; the players keep their own
    int winner_value;
    int extra;                // the result extra of WIN and WIN2 (their last integer), 0 when none
    int dq_frame[2];          // frame of a received disqualification, -1 none
    double dq_position[2][3];
};
ServerResult* get_server_result();
void clear_server_result();
