/*
 * Turns keyboard events into camera movement bits, chat and screen actions, and game commands.
 * handle_game_key is the entry: it tracks held camera keys on press and release, offers the key to
 * the scripts, and on release looks it up in an ordered command table whose rows carry a key, a
 * modifier need, a condition and an action. The held bits and the last event live in globals
 * between calls. Time and chat lines go through the match host, nearly everything else outside the
 * match through the game links, so a test has to prepare both tables.
 */
#include "match/keymap.h"

#include "match/game_links.h"
#include "match/game_starts.h"
#include "match/ghost_preview.h"
#include "match/joint_states.h"
#include "match/match_host.h"
#include "match/match_rules.h"
#include "match/players.h"
#include "match/turn_commit.h"
#include "shell/program_options.h"
#include "shell/sound_play.h"
#include "shell/sound_table.h"

// The last event that got past the script hook. Comparing a new event with it reveals auto-repeat,
// since a held key sends the same key and direction again.
KeyEvent last_key_event = {0, 0};
// Bits 1 to 32 are movement keys held without Shift; the same six bits moved up by 6, 64 to 2048,
// are those held with Shift.
int game_camera_keys = 0;
// Non-zero stops new presses from adding movement bits. Bits already set stay until their key is
// released.
unsigned char camera_movement_locked = 0;

namespace {

// What a row's condition and action may look at. Shift and Ctrl are taken from the release event,
// so letting Ctrl go before N gives a plain N, for which there is no row.
struct KeyContext {
    WorldState* world;
    int key;
    int unicode;
    bool shift;
    bool ctrl;
};

// kAnyMods ignores the modifiers and does not mean "none held": a plain row also matches with Ctrl
// or Shift down. A row that needs a modifier must therefore stand before the plain row of its key.
enum ModNeed { kAnyMods, kShiftHeld, kCtrlHeld };

// A command key: acts on release when its key (or one of its characters) and modifiers match and
// its condition holds; the first such row acts and the search ends.
struct CommandKey {
    int key;
    int char_a;
    int char_b;
    ModNeed mods;
    bool fighter;  // acts on the selected fighter: needs the fighter-key gate
    // A false answer does not end the search; later rows for the same key still get their turn.
    bool (*when)(const KeyContext&);
    void (*act)(const KeyContext&);
};

GameLinks& links()
{
    return *game_links();
}

ClientState& client()
{
    return *get_client_state();
}

int now_ms()
{
    return match_host()->clock_ms();
}

void echo(const char* text)
{
    match_host()->echo_message(text, HOST_MSG_INGAME);
}

bool always(const KeyContext&)
{
    return true;
}

bool replay_shown(const KeyContext&)
{
    return client().replay_mode != 0;
}

bool no_replay_shown(const KeyContext&)
{
    return client().replay_mode == 0;
}

// Looks only at the kind of match. links().online() is a separate question that also depends on
// the connection, so the two conditions are not interchangeable.
bool server_match()
{
    return client().game_type == 1;
}

bool not_server_match(const KeyContext&)
{
    return !server_match();
}

bool not_online(const KeyContext&)
{
    return !links().online();
}

// A finished match whose result is 4 is left to the later Space rows.
bool over_with_result(const KeyContext& k)
{
    return k.world->game_over && k.world->result != 4;
}

bool not_running(const KeyContext&)
{
    return !is_game_running();
}

bool running_server_match(const KeyContext&)
{
    return is_game_running() && server_match();
}

bool may_take_over(const KeyContext&)
{
    // In camera modes 3 to 5 the E key steers the camera, as the messages of those cameras say, so
    // it must not also take the replay over.
    const int mode = links().camera_mode();
    return !links().online() && mode != 3 && mode != 4 && mode != 5;
}

template <int Mode>
bool camera_mode_not(const KeyContext&)
{
    return links().camera_mode() != Mode;
}

template <int Action>
void open(const KeyContext&)
{
    links().open_action(Action, nullptr);
}

void open_chat_with_slash(const KeyContext&)
{
    links().open_action(kActionChatInput, "/");
}

void space_from_replay(const KeyContext&)
{
    // A lockout time of 0 means there is none. Otherwise Space is ignored until the clock reaches
    // it.
    if (space_lockout_time == 0 || now_ms() >= space_lockout_time) ready_or_new_game();
}

void space_replay_result(const KeyContext&)
{
    links().start_replay_playback(0);
    // Gives the playback three seconds before Space may act: at clock 10000 the lockout runs to
    // 13000. Without it a second tap would leave the replay at once.
    set_space_lockout(now_ms() + 3000);
}

void space_commit(const KeyContext& k)
{
    // Passes 1 with Shift held and 0 without; commit_one_frame passes the same 1 for Shift+P.
    hit_button_step(k.shift ? 1 : 0);
}

void space_ready(const KeyContext&)
{
    PlayerRecord* own = get_player(client().my_player);
    // A client without a fighter of its own gets a null record and sends nothing, and a fighter
    // already committed is not announced twice.
    if (own != nullptr && !own->turn_committed) links().send_ready();
}

void new_local_game(const KeyContext&)
{
    // Set before the start, so that code run by begin_local_game already sees a match that is not
    // a server match.
    client().game_type = 0;
    begin_local_game();
}

void ghost_first_row(const KeyContext&)
{
    set_ghost_mode(0);
}

void take_over(const KeyContext&)
{
    links().take_over_replay();
}

void arm_keyframes(const KeyContext&)
{
    links().camera_command(kCameraArmKeyframes);
    // Read after the command, so the chat shows the state the command led to.
    echo(links().camera_state_text());
    echo("keyframes cleared!");
}

void clear_keyframes(const KeyContext&)
{
    links().camera_command(kCameraClearKeyframes);
    echo("keyframes cleared!");
}

void store_keyframe(const KeyContext&)
{
    links().camera_command(kCameraStoreKeyframe);
    echo("keyframe saved!");
}

void commit_one_frame(const KeyContext&)
{
    hit_button_step(1);
}

template <int Frames>
void pause(const KeyContext&)
{
    toggle_pause(Frames);
}

void restart(const KeyContext&)
{
    links().restart_replay();
}

void next(const KeyContext&)
{
    links().next_replay();
}

void previous(const KeyContext&)
{
    links().previous_replay();
}

void default_camera(const KeyContext&)
{
    links().camera_command(kCameraDefault);
    echo("Default Camera enabled");
}

void orbital_camera(const KeyContext&)
{
    const int mode = links().camera_mode();
    // Inside the orbital modes the key swaps 4 and 5 and returns without a chat line; from another
    // mode it enters the orbital camera and shows the help.
    if (mode == 4 || mode == 5) {
        links().camera_command(kCameraOrbitalSwap);
        return;
    }
    links().camera_command(kCameraOrbital);
    echo("Free Orbital Camera enabled, use W/S/A/D/Q/E + SHIFT to control");
}

void free_camera(const KeyContext&)
{
    links().camera_command(kCameraFree);
    echo("Free Camera enabled, use W/S/A/D/Q/E + SHIFT to control");
}

void zelk_camera(const KeyContext&)
{
    links().camera_command(kCameraPlayer0);
    echo("Zelk Camera enabled");
}

void uke_camera(const KeyContext&)
{
    links().camera_command(kCameraPlayer1);
    echo("Uke Camera enabled");
}

void keyframe_playback(const KeyContext&)
{
    links().camera_command(kCameraKeyframePlayback);
    echo(links().camera_state_text());
}

// --- the keys that act on the selected fighter

int selected_player()
{
    return client().selected_player;
}

int selected_joint()
{
    return client().selected_joint;
}

void ghost_both_toggle(const KeyContext&)
{
    toggle_ghost_both();
}

bool player_editable(const KeyContext&)
{
    return may_edit_joint(true, true);
}

bool joint_editable(const KeyContext&)
{
    return may_edit_joint(false, false);
}

void hold_or_relax_all(const KeyContext&)
{
    bool any_hold = false;
    // One holding joint is enough to make the whole fighter relax; only when none holds do all of
    // them go to hold. With states hold, forward, relax the result is relax for all.
    for (int j = 0; j < NUM_JOINTS; ++j) any_hold = any_hold || get_joint_state(selected_player(), j) == JS_HOLD;
    set_all_joint_states(selected_player(), any_hold ? JS_RELAX : JS_HOLD);
    refresh_ghost(1);
}

void forward_or_back(const KeyContext&)
{
    if (option_table[OPT_JOINTSOUND].value) play_sound(7, kSoundButtonClick, 1, 1.0f, 0, 0);
    const int state = get_joint_state(selected_player(), selected_joint());
    // Forward turns to back; back, hold and relax turn to forward; an unknown state falls back to
    // hold. Pressing repeatedly from hold gives forward, back, forward.
    const int next = state == JS_FORWARD ? JS_BACK
                     : (state == JS_BACK || state == JS_HOLD || state == JS_RELAX) ? JS_FORWARD
                                                                                    : JS_HOLD;
    change_joint_state(selected_player(), selected_joint(), next);
    refresh_ghost(1);
}

void hold_or_relax(const KeyContext&)
{
    const int state = get_joint_state(selected_player(), selected_joint());
    change_joint_state(selected_player(), selected_joint(), state == JS_HOLD ? JS_RELAX : JS_HOLD);
    refresh_ghost(1);
}

// The row for plain L. toggle_hand relies on this check: it takes a joint that is not the left
// wrist for the right one.
bool wrist_grip_editable(const KeyContext& k)
{
    const int joint = selected_joint();
    return joint_editable(k) && !(get_match_rules()->flags & RULE_FLAG_NO_GRIP) &&
           (joint == JOINT_L_WRIST || joint == JOINT_R_WRIST);
}

void toggle_hand(const KeyContext&)
{
    PlayerRecord* p = get_player(selected_player());
    if (p == nullptr) return;
    const bool left = selected_joint() == JOINT_L_WRIST;
    const int hand = left ? BODY_L_HAND : BODY_R_HAND;
    const int pending = left ? p->pending_grip_left : p->pending_grip_right;
    const int held = left ? p->grip_left : p->grip_right;
    int next = GRIP_OPEN;
    // The grip chosen for this turn decides first, so repeated presses alternate between closed
    // and released. Only when the pending grip is open does the held one count: a hand holding
    // closed is released, one that is released or open is closed.
    if (pending == GRIP_CLOSED) {
        next = GRIP_RELEASED;
    } else if (pending == GRIP_RELEASED) {
        next = GRIP_CLOSED;
    } else if (pending == GRIP_OPEN) {
        next = held == GRIP_CLOSED ? GRIP_RELEASED : (held == GRIP_RELEASED || held == GRIP_OPEN) ? GRIP_CLOSED : GRIP_OPEN;
    }
    set_grip_state(selected_player(), hand, next);
    refresh_ghost(1);
}

// In the order the keys are tested.
constexpr CommandKey command_keys[] = {
    {'f', 0, 0, kAnyMods, false, always, open<kActionSaveReplay>},
    {'t', 0, 0, kAnyMods, false, always, open<kActionChatInput>},
    {key::kSlash, 0, 0, kAnyMods, false, always, open_chat_with_slash},
    {key::kSpace, 0, 0, kAnyMods, false, replay_shown, space_from_replay},
    {key::kSpace, 0, 0, kAnyMods, false, over_with_result, space_replay_result},
    {key::kSpace, 0, 0, kAnyMods, false, not_running, space_commit},
    {key::kSpace, 0, 0, kAnyMods, false, running_server_match, space_ready},
    {'n', 0, 0, kCtrlHeld, false, not_online, new_local_game},
    {'m', 0, 0, kCtrlHeld, false, always, open<kActionMods>},
    {'h', 0, 0, kCtrlHeld, false, always, open<kActionShaders>},
    {'g', 0, 0, kCtrlHeld, false, always, open<kActionGameRules>},
    {'g', 0, 0, kAnyMods, false, always, ghost_first_row},
    {'e', 0, 0, kAnyMods, false, may_take_over, take_over},
    {'i', 0, 0, kAnyMods, false, always, arm_keyframes},
    {'k', 0, 0, kShiftHeld, false, always, clear_keyframes},
    {'k', 0, 0, kAnyMods, false, always, store_keyframe},
    {'p', 0, 0, kShiftHeld, false, no_replay_shown, commit_one_frame},
    {'p', 0, 0, kShiftHeld, false, replay_shown, pause<1>},
    {'p', 0, 0, kAnyMods, false, always, pause<0>},
    {'r', 0, 0, kAnyMods, false, not_server_match, restart},
    {key::kRightBracket, key::kRightBracket, key::kRightBrace, kCtrlHeld, false, not_server_match, next},
    {key::kLeftBracket, key::kLeftBracket, key::kLeftBrace, kCtrlHeld, false, not_server_match, previous},
    {'l', 0, 0, kCtrlHeld, false, always, open<kActionFlameForge>},
    {'j', 0, 0, kCtrlHeld, false, always, open<kActionFlameBrowser>},
    {'1', 0, 0, kAnyMods, false, camera_mode_not<0>, default_camera},
    {'2', 0, 0, kShiftHeld, false, always, orbital_camera},
    {'2', 0, 0, kAnyMods, false, camera_mode_not<3>, free_camera},
    {'3', 0, 0, kAnyMods, false, camera_mode_not<1>, zelk_camera},
    {'4', 0, 0, kAnyMods, false, camera_mode_not<2>, uke_camera},
    {'5', 0, 0, kAnyMods, false, always, keyframe_playback},
    {'b', 0, 0, kAnyMods, true, always, ghost_both_toggle},
    {'c', 0, 0, kAnyMods, true, player_editable, hold_or_relax_all},
    {'z', 0, 0, kAnyMods, true, joint_editable, forward_or_back},
    {'x', 0, 0, kAnyMods, true, joint_editable, hold_or_relax},
    {'l', 0, 0, kAnyMods, true, wrist_grip_editable, toggle_hand},
};

// The coarse gate for fighter rows. In a server match a player may act only on their own
// uncommitted fighter. A client without a fighter (-1) passes here, but may_edit_joint refuses it,
// which leaves it just the ghost toggle on B.
bool fighter_keys_allowed()
{
    if (client().replay_mode != 0) return false;
    if (!server_match()) return true;
    const int own = client().my_player;
    if (own == -1) return true;
    PlayerRecord* p = get_player(own);
    return own == client().selected_player && p != nullptr && !p->turn_committed;
}

bool row_matches(const CommandKey& row, const KeyContext& k)
{
    // The characters find a bracket by what was typed when the key code differs by keyboard
    // layout. The test for char_a not being 0 is needed because a key without a character, unicode
    // 0, would otherwise match each row that lists none.
    const bool key_matches = row.key == k.key || (row.char_a != 0 && (k.unicode == row.char_a || k.unicode == row.char_b));
    if (!key_matches) return false;
    if (row.mods == kShiftHeld && !k.shift) return false;
    if (row.mods == kCtrlHeld && !k.ctrl) return false;
    return true;
}

void run_command_key(const KeyContext& k)
{
    // Table order decides. Ctrl+G opens the rules because its row precedes plain G. Space falls
    // through its rows by condition: replay shown, match over, not running, running server match;
    // in a running local match none of them applies and nothing happens.
    for (const CommandKey& row : command_keys) {
        if (!row_matches(row, k)) continue;
        if (row.fighter && !fighter_keys_allowed()) continue;
        if (!row.when(k)) continue;
        row.act(k);
        return;
    }
}

bool is_alt_or_meta(int k)
{
    return k == key::kLeftAlt || k == key::kRightAlt || k == key::kLeftMeta || k == key::kRightMeta;
}

// Scrolling works in the bare game view and while typing in the chat; other screens keep these
// keys to themselves.
bool chat_may_scroll()
{
    const int action = links().current_action();
    return action == -1 || action == kActionChatInput;
}

void scroll_chat(int k)
{
    switch (k) {
    case key::kPageDown: links().chat_scroll(0); break;
    case key::kPageUp: links().chat_scroll(1); break;
    case key::kHome: links().chat_scroll(2); break;
    case key::kEnd: links().chat_scroll(3); break;
    default: break;
    }
}

// Keeps the global and the camera's copy in step; writing game_camera_keys directly would leave
// the camera with old bits.
void set_camera_keys(int bits)
{
    game_camera_keys = bits;
    links().camera_keys(bits);
}

}  // namespace

int space_lockout_time = 0;

// Gives the unshifted bit, or 0 for a key that does not move the camera. Alternative keys share a
// bit: W, Up and keypad 8 all give 1.
int camera_bit_of(int k)
{
    switch (k) {
    case 'w': case key::kKeypad8: case key::kUp: return 1;
    case 's': case key::kKeypad2: case key::kDown: return 2;
    case 'a': case key::kKeypad4: case key::kLeft: return 4;
    case 'd': case key::kKeypad6: case key::kRight: return 8;
    case 'q': return 16;
    case 'e': return 32;
    default: return 0;
    }
}

// Decides whether the selected fighter's joints may change now. With any_joint the selected joint
// does not matter, as for the key that sets all of them, and broken_ok then has no effect. Without
// it a valid joint must be selected, and a broken one is refused unless broken_ok is set.
bool may_edit_joint(bool any_joint, bool broken_ok)
{
    const ClientState& c = client();
    const WorldState* w = get_world();
    if (c.replay_mode != 0) return false;
    PlayerRecord* p = get_player(c.selected_player);
    if (p == nullptr || c.selected_player >= w->num_players) return false;
    const bool joint_ok = c.selected_joint >= 0 && c.selected_joint < NUM_JOINTS;
    if (!any_joint && !joint_ok) return false;
    if (server_match() && c.my_player == -1) return false;
    if (is_game_running() || w->game_over) return false;
    // Indexing is possible here because the range test above has already refused an invalid joint
    // when any_joint is false.
    if (!any_joint && !broken_ok && p->joint_state_rec[c.selected_joint].broken != 0) return false;
    if (p->turn_committed) return false;
    if (server_match() && !bouts_ready()) return false;
    return !p->disqualified;
}

// Returns 1 when a script consumed the key and 0 otherwise, even if a command ran. A press only
// scrolls the chat, moves the camera or starts mouse look; screens and commands wait for the
// release.
int handle_game_key(WorldState* world, int k, int unicode, int modifiers, int down)
{
    GameLinks& l = links();
    // Comes before the text field test, so in exhibition mode typing also pushes the end time to
    // five seconds from now.
    if (option_table[OPT_EXHIBITION].value) world->end_time = now_ms() + 5000;
    if (l.text_field_has_focus()) return 0;
    const bool action_open = l.current_action() != -1;
    const KeyEvent event{k, down ? 1 : 0};
    const bool repeated = event.key == last_key_event.key && event.down == last_key_event.down;
    int bits = game_camera_keys;
    if (down) {
        if (chat_may_scroll()) scroll_chat(k);
        if (!action_open) {
            // Auto-repeat does not call the script again. A consumed press returns before the
            // camera bits and last_key_event change, so its repeats are offered to the script
            // anew.
            if (!repeated && l.key_hook(1, k) != 0) return 1;
            if (!camera_movement_locked) bits |= camera_bit_of(k);
            if (is_alt_or_meta(k)) l.set_mouse_look(1);
        }
    }
    if (modifiers & key::kModShift) {
        // Moves held keys between the two groups as Shift changes: W alone is 1, pressing Shift
        // makes it 64, releasing Shift brings it back to 1. This runs for each event that gets
        // here, not just for camera keys.
        bits = (bits & ~63) | ((bits & 63) << 6);
    } else {
        bits = (bits & 63) | ((bits >> 6) & 63);
    }
    set_camera_keys(bits);
    last_key_event = event;
    if (down) return 0;

    if (k == key::kF8) {
        l.take_screenshot();
        return 0;
    }
    if (k == key::kTab && !(modifiers & (key::kModShift | key::kModLeftAlt)) && chat_may_scroll()) {
        l.chat_toggle_lines();
    }
    if (k == key::kReturn || k == key::kKeypadEnter) {
        if (!action_open) {
            // action_open was read before any change, so the Enter that opens the chat input
            // cannot also send it.
            l.open_action(kActionChatInput, nullptr);
        } else if (l.current_action() == kActionChatInput) {
            l.chat_send_input();
        }
    }
    if (k == key::kEscape) l.action_back();
    // Asked again because Enter and Escape above may have opened or closed a screen. With one
    // open, the key goes no further.
    if (l.current_action() != -1) return 0;
    const int bit = camera_bit_of(k);
    // Clears both places of the key, for W 1 and 64, so the movement ends whichever group Shift
    // had put it in. A key without a bit changes nothing.
    set_camera_keys(game_camera_keys & ~(bit | (bit << 6)));
    if (is_alt_or_meta(k)) l.set_mouse_look(0);
    // Asked after the camera bit and mouse look are released, so a script that consumes the
    // release cannot leave either of them on.
    if (l.key_hook(0, k) != 0) return 1;
    const KeyContext context{world, k, unicode, (modifiers & key::kModShift) != 0, (modifiers & key::kModCtrl) != 0};
    run_command_key(context);
    return 0;
}
