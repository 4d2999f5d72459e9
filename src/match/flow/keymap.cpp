/*
 * Turns key events into held camera bits, script hook calls and commands. A press may scroll the
 * chat, is offered to the script and sets camera bits; a release clears those bits, is offered to
 * the script again and then walks a table of command rows from top to bottom. While an action is
 * open the hooks and commands are skipped, so typing does not drive the match. game_camera_keys
 * and last_key_event carry state from one event to the next.
 */
#include "match/flow/keymap.h"
#include "match/flow/keymap_actions.h"

#include "match/host.h"
#include "match/world/players.h"
#include "shell/base/program_options.h"

KeyEvent last_key_event = {0, 0};
int game_camera_keys = 0;
unsigned char camera_movement_locked = 0;

namespace {

using namespace key_actions;

constexpr int kActionLobbyWindow = 1;   // the lobby window: Enter joins its chosen room

// kAnyMods ignores the modifiers rather than asking for none, so a row with kShiftHeld or
// kCtrlHeld has to stand above the plain row of the same key to be reached.
enum ModNeed { kAnyMods, kShiftHeld, kCtrlHeld };

// A command key: acts on release when its key (or one of its characters) and modifiers match and
// its condition holds; the first such row acts and the search ends.
struct CommandKey {
    int key;
    int char_a;
    int char_b;
    ModNeed mods;
    bool fighter;  // acts on the selected fighter: needs the fighter-key gate
    bool (*when)(const KeyContext&);
    void (*act)(const KeyContext&);
};

MatchHost& host()
{
    return *match_host();
}

ClientState& client()
{
    return *get_client_state();
}

bool server_match()
{
    return client().game_type == 1;
}

int now_ms()
{
    return match_host()->clock_ms();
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

// Edits are shut off during a replay and open in a local match. In a server match a my_player of
// -1 passes; otherwise the selected player must be one's own and its turn not yet committed.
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
    // The character test lets a bracket row match by the typed character when the key symbol
    // differs, as on other keyboard layouts. Rows with char_a 0 skip it; without that check an
    // event whose unicode is 0 would match them.
    const bool key_matches = row.key == k.key || (row.char_a != 0 && (k.unicode == row.char_a || k.unicode == row.char_b));
    if (!key_matches) return false;
    if (row.mods == kShiftHeld && !k.shift) return false;
    if (row.mods == kCtrlHeld && !k.ctrl) return false;
    return true;
}

void run_command_key(const KeyContext& k)
{
    for (const CommandKey& row : command_keys) {
        if (!row_matches(row, k)) continue;
        // A row whose gate or condition fails does not end the search. Space relies on this: with
        // no replay shown, no finished result and a server match running, it passes three rows and
        // reaches space_ready.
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

bool chat_may_scroll()
{
    const int action = host().current_action();
    return action == -1 || action == kActionChatInput;
}

void scroll_chat(int k)
{
    switch (k) {
    case key::kPageDown: host().chat_scroll(0); break;
    case key::kPageUp: host().chat_scroll(1); break;
    case key::kHome: host().chat_scroll(2); break;
    case key::kEnd: host().chat_scroll(3); break;
    default: break;
    }
}

void set_camera_keys(int bits)
{
    game_camera_keys = bits;
    host().camera_keys(bits);
}

}  // namespace


// Each bit fits in the low six, which leaves bits 6 to 11 for the same keys held with Shift.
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

int handle_game_key(WorldState* world, int k, int unicode, int modifiers, int down)
{
    MatchHost& l = host();
    if (option_table[OPT_EXHIBITION].value) world->end_time = now_ms() + 5000;
    if (l.text_field_has_focus()) return 0;
    const bool action_open = l.current_action() != -1;
    const KeyEvent event{k, down ? 1 : 0};
    // Holding a key can send the same press again; this comparison keeps the press hook from
    // firing for those repeats. Chat scrolling is not filtered, so a held Page Up keeps scrolling.
    const bool repeated = event.key == last_key_event.key && event.down == last_key_event.down;
    int bits = game_camera_keys;
    if (down) {
        if (chat_may_scroll()) scroll_chat(k);
        if (!action_open) {
            if (!repeated && l.key_hook(1, k) != 0) return 1;
            if (!camera_movement_locked) bits |= camera_bit_of(k);
            if (is_alt_or_meta(k)) l.set_mouse_look(1);
        }
    }
    if (modifiers & key::kModShift) {
        // Shift moves the held bits up by six: W alone is 1 and becomes 64, and without Shift 64
        // comes back as 1. It is redone for later events too, so pressing Shift while W is held
        // changes the bits without a new press of W.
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
            l.open_action(kActionChatInput, nullptr);
        } else if (l.current_action() == kActionChatInput || l.current_action() == kActionLobbyWindow) {
            l.chat_send_input();   // the chat line goes out; in the lobby, its chosen room is joined
        }
    }
    if (k == key::kEscape) l.action_back();
    // Asked again because Enter or Escape may just have changed the current action. An Enter that
    // opened the chat stops here and does not go on to the script hook or the command table.
    if (l.current_action() != -1) return 0;
    const int bit = camera_bit_of(k);
    // The held bit may sit in either half, depending on Shift, so both places are cleared:
    // releasing D clears 8 and 512.
    set_camera_keys(game_camera_keys & ~(bit | (bit << 6)));
    if (is_alt_or_meta(k)) l.set_mouse_look(0);
    if (l.key_hook(0, k) != 0) return 1;
    const KeyContext context{world, k, unicode, (modifiers & key::kModShift) != 0, (modifiers & key::kModCtrl) != 0};
    run_command_key(context);
    return 0;
}
