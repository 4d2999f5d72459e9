#pragma once
// What the file and rules windows do with what the user chose: the console commands loadreplay,
// loadmod, reset, loadscript, loadworldshader, savereplay and set, given the text the command would
// take. Results and failures are the commands' own chat lines.

struct MatchRules;

// Plays the replay of that name in the replay folder; 0 when it loaded.
int load_replay_named(const char* name);
// The mod becomes the local rules' mod and a new local match starts (a server match is asked to change).
void load_mod_named(const char* name);
// A new match: a local one (or READY after a replay), or the server's.
void reset_match();
void load_script_named(const char* name);
// Reads "data/shader/<name>" as the world look; it then is the last look.
void load_world_look_named(const char* name);
// The name of the world look loaded last ("" before any).
const char* last_world_look();
// Saves the match as "replay/<name>.rpl".
void save_replay_named(const char* name);
// "<option> <value>": one rule of the local rules (and their remembered copy), or a "set" line to the
// game server in a server match.
void set_rule_line(const char* line);
// "<name> <password>" to the game server (the console command login): the Login window in a server match.
void login_to_game_server(const char* name_and_password);
// The rules the rules window shows: the running match's in a server match, else the local ones.
MatchRules* rules_in_use();
