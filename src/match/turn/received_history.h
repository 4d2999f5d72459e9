#pragma once
// The server's full-state entry of a batch turn. While the own moves may be sent (turn state 1) the frames
// the client runs ahead are only a preview: the history takes no entries of them, but at the awaited frame,
// where the world holds the state the server sent at the freeze, that state becomes the history's entry and
// is kept, so that moving the match back to that frame (set_frame) puts both fighters back where the server
// had them.

// Records the entry of the awaited frame from the world (into the history as well) and keeps it.
void store_received_history();
// The frame of the kept entry, -1 when there is none (a new match has none).
int received_history_frame();
// Puts players 0 and 1 back to the kept entry, hinge values included.
void apply_received_history();
// Forgets the kept entry.
void clear_received_history();
