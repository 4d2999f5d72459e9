#pragma once
// The kinds of chat line, a bit set kept with every line (scripts see the same values as MSGTYPE).
namespace MSGTYPE {
constexpr int NONE = 0;      // lines of the chat-room links
constexpr int SERVER = 1;    // lines from the game server
constexpr int URL = 2;       // added by the chat when the line holds a web address
constexpr int INGAME = 4;    // local messages: console answers, errors, script output
constexpr int USER = 8;      // other users' chat, listings, lines in a private tab
constexpr int PLAYER = 16;   // the own player's chat; always scrolls the view to the bottom
constexpr int PRIVATE = 32;  // a private message shown in the main tab
}  // namespace MSGTYPE
