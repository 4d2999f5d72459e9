#pragma once
// The end of a match as the local player sees it: the end sound and the announcement, a centre message with
// the winner, a draw or a disqualification, and in a server match belt upgrades, win streaks and the reward.
struct WorldState;

// The first line of the announcement: "DRAW !", or the winners' names and "  WINS !".
void game_end_first_line(const WorldState* world, char* out, int size);

// What the announcement shows, composed from the world, the server game record, the room's members and the
// winner's customisation record.
struct EndAnnouncement {
    char lines[3][256];   // an empty first line: nothing to show
    int colour;           // palette id
    int seconds;
    int focus_player;     // the player the camera turns to, -1 none
    char benchmark[64];   // "framerate %.2f time %.2f" with the benchmark option on, else ""
};
// now: the wall clock in seconds (the benchmark line measures from the match's start time).
void compose_game_end(const WorldState* world, long now, EndAnnouncement* out);
// Shows the composition: the benchmark line in the chat first, then the lines in the chat and as the centre
// message (font 2, no pause, no shadow), and the camera's focus on the player it names.
void game_end_zoom(WorldState* world);
// The end sound, then game_end_zoom.
void announce_game_end(WorldState* world);
