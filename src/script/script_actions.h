#pragma once
// The screens scripts ask for (open_menu, run_tutorial). A script runs inside a hook, a key, a widget's
// action or a drawing pass, and entering a screen may start another script, rebuild windows or start a
// match, so the request is kept and entered at the start of the next frame, when nothing else runs.

constexpr int kScriptActionQueue = 8;  // requests beyond these in one frame are dropped (with a line on stderr)

// Keeps an action id to enter later; 0, or 1 when the queue is full.
int request_script_action(int action);
// Enters every kept action in the order asked (runAction); an action that asks for more leaves those for
// the next call. The number entered.
int run_requested_script_actions();
// Kept and not yet entered.
int requested_script_action_count();
void clear_requested_script_actions();
