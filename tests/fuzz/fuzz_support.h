#pragma once
// The physics and the match are started once per fuzzing process, as the program does at start.
void fuzz_start_match();
