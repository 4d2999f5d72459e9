#pragma once

// The long-lived objects of the program: created in one fixed order before the run loop and torn
// down in one fixed order after it.

// Creates every object of the creation table in order. 0, or 1 when one could not be made.
int create_top_level_objects();
// Tears down in the teardown order; safe after a partial creation.
void destroy_top_level_objects();
