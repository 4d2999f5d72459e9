// The game flow's replay slots: playback, stepping through the folder, taking over a replay, and the
// replay named on the command line.
#include "match/flow/replay_control.h"
#include "match/game_links.h"
#include "match/lines/replay_file.h"
#include "match/replay_host.h"
#include "shell/base/command_line.h"
#include "shell/entry/entry_links.h"

namespace {

const char* replay_named_on_command_line()
{
    return replay_argument[0] != '\0' ? replay_argument : nullptr;
}

int list_replays()
{
    return static_cast<int>(refresh_replay_list().size());
}

}  // namespace

void fill_replay_links(GameLinks& l)
{
    l.start_replay_playback = start_replay_playback;
    l.advance_replay_frame = advance_replay_frame;
    l.restart_replay = restart_replay;
    l.next_replay = next_replay;
    l.previous_replay = previous_replay;
    l.take_over_replay = take_over_replay;
    l.load_replay_at = load_replay_at;
    l.read_replay_file = read_replay_file;
    l.replay_argument = replay_named_on_command_line;
    l.list_replay_folder = list_replays;
}
