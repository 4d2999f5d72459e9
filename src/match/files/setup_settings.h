#pragma once
// The settings around the run loop: read from the setup file at start, written back at exit, and the game
// rules remembered in the file when `rememberrules` is on.

constexpr int kRememberedRuleCount = 23;
// The remembered-rule rows in file order; "sumo" and "rpg" have no key in the setup file.
extern const char* const remembered_rules[kRememberedRuleCount];

// Once, before the video starts: the file's values become the settings and, when remembered, the local rules.
void load_settings();
// Once, after the loop ends: the current values go back into the file. Result that of `save_setup`.
int save_settings();
int save_settings_on_exit();
// Applies the text of remembered-rule row j to the local rules (no lock stops it).
void set_local_rule(int j, const char* text);
