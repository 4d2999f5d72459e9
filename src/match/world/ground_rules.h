#pragma once
// The ground rules: where the dojo ends, which parts may touch the ground, and how the ground contacts of
// the other parts count towards a disqualification.

bool rules_disqualify();  // the rules enable disqualification
bool outside_dojo(double x, double y);
bool may_touch_ground(int part);
bool not_ground_exempt(int player, int part);
// The disqualification count for one ground contact of a player's part.
void count_ground_contact(int player, int part, const double position[3]);
