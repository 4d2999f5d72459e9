#pragma once
// The end of a match as the local player sees it: the end sound and the result lines.
struct WorldState;

// The first line of the announcement: "DRAW !", or the winners' names and "  WINS !".
void game_end_first_line(const WorldState* world, char* out, int size);
// Plays the end sound and announces the result in the chat and as the centre message for three seconds
// (a draw: "DRAW!"; a disqualification: "DISQUALIFIED!" and the first line; a win: the first line). With
// the option benchmark on, the match's frame rate is printed first.
void announce_game_end(WorldState* world);
