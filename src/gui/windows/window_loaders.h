#pragma once
// What the file and rules windows do with what the user chose: the same work as the console commands
// loadreplay, loadmod, reset, loadscript, loadworldshader, savereplay and set, with the text the
// command would take. Every result and failure is reported in the chat.
#include <cstddef>

// Plays the replay of that name in the replay folder; 0 when it loaded.
int load_replay_named(const char* name);
// Makes the mod the local rules' mod and starts a new local match; 0 when it started.
int load_mod_named(const char* name);
// A new local match (or READY after a replay); a server match restarts with online play.
void reset_match();
// Runs the script through the console's loadscript.
void load_script_named(const char* name);
// Reads "data/shader/<name>" as the world look; 0 when it loaded (it then becomes the last look).
int load_world_look_named(const char* name);
// The name of the world look loaded last ("" before any).
const char* last_world_look();
// Saves the match as "replay/<name>.rpl"; 0 when it was written.
int save_replay_named(const char* name);
// "<option> <value>": changes one rule of the local rules and their remembered copy, and prints the
// value the rule has afterwards; 0 when the option exists.
int set_rule_line(const char* line);
// The rules the rules window shows and changes: the running match's in a server match, else the local ones.
struct MatchRules;
MatchRules* rules_in_use();
