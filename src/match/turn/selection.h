#pragma once
// The selected fighter, joint and hand: what the pick ray last found and whether the selection may be edited.

extern int hover_kind;  // what the pick ray last found: 0 nothing, 1 a joint, 2 a hand

void set_selected_player(int player);
// Selects the player with the selection sound and shows its ghost preview.
void pick_player(int player);
// The selected joint may be edited: any_joint skips the joint tests, broken_ok the broken test.
bool may_edit_joint(bool any_joint, bool broken_ok);
