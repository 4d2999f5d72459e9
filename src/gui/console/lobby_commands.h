#pragma once
// What the console's lobby rows and the lobby window do: joining a room through the lobby, a chat tab's room
// link, and the room list's refresh.

// Joins a room through the lobby's join port (the main link; the lobby moves it to the room's game server).
// Without a lobby host the chat says so. 0, or 1.
int cmd_join_room(const char* room);
// The current chat tab's room link (tabs 0..3) logs in at the lobby's join port as the account and joins the
// room; the tab takes the room's name and becomes a room tab. 0 joined, 1 not (another tab, no lobby host, or
// the connection failed).
int chat_link_join(const char* address, const char* room);
// The current tab's room link quits: 0, or 1 when it was not connected (or the tab has none).
int chat_link_quit();
// A refresh of the room list from the configured lobby: 0 started, 1 not (no lobby host, or one runs already).
int refresh_room_list();
