#pragma once
// The end of a match as the local player sees it: the end sound and the result lines.
struct WorldState;

// The first line of the announcement: "DRAW !", or the winners' names and "  WINS !".
void game_end_first_line(const WorldState* world, char* out, int size);
// A server match's one winner: "+<reward> ZC, <games> games to <belt> Belt" with its customisation's win reward,
// the games its room member still needs and the next belt's name. 0 with the line, 1 (out empty) for a local
// match, for any number of winners but one and for a winner without a room member.
int game_end_reward_line(const WorldState* world, char* out, int size);
// The winners whose belt one more game changes, as "<name> - <belt> BELT" joined by ","; 0 with the list,
// 1 (out empty) when no belt changes. The server's upgrade mark decides whether it is shown.
int game_end_belt_upgrades(const WorldState* world, char* out, int size);
// Plays the end sound and announces the result in the chat and as the centre message for three seconds
// (a draw: "DRAW!"; a disqualification: "DISQUALIFIED!" and the first line; a win: the first line, and in a
// server match the winner's reward line). With the option benchmark on, the match's frame rate is printed first.
void announce_game_end(WorldState* world);
