#pragma once

// Start-up measurement for the benchmark and the window tests: with ZK_QUIT_AFTER_FRAMES=n in the
// environment the program prints "zelkadon: first frame presented" after the first buffer swap, and
// after n swaps prints "zelkadon: VmHWM <kB> kB" and quits the loop.

// Reads the environment once (the run loop's start).
void frame_report_init();
// Counts one presented frame; 1 when the loop should end now.
int frame_report_presented();
// The process's peak resident size in kB (VmHWM of /proc/self/status), -1 when unknown.
long peak_memory_kb();
