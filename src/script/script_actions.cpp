/*
 * Holds up to eight screen action ids in a fixed array and hands them to runAction in the order
 * asked.
 */
#include "script/script_actions.h"

#include <cstdio>

#include "gui/actions/action_table.h"

namespace {

int queue[kScriptActionQueue];
int queued = 0;

}  // namespace

int request_script_action(int action)
{
    if (queued >= kScriptActionQueue) {
        std::fprintf(stderr, "request_script_action: too many screens asked for at once, %i dropped\n", action);
        return 1;
    }
    queue[queued++] = action;
    return 0;
}

int run_requested_script_actions()
{
    // Taken first: what the entered screens' scripts ask for waits for the next frame.
    int taken[kScriptActionQueue];
    const int n = queued;
    for (int i = 0; i < n; ++i) taken[i] = queue[i];
    // Emptied before the first runAction, so requests made during the loop start again at queue[0]
    // without touching the copies in taken.
    queued = 0;
    for (int i = 0; i < n; ++i) runAction(taken[i]);
    return n;
}

int requested_script_action_count() { return queued; }

void clear_requested_script_actions() { queued = 0; }
