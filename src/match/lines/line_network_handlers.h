#pragma once
// The game-server column of the line-command table. Player indexes outside the match's players are ignored,
// joints outside 0..19 and values outside their ranges are dropped, and every received text is bounded. What
// a line does above the match (the chat, the console, the link, downloads) goes through the match's host.
#include <cstddef>

#define ZK_NET_HANDLER(name) void name(int zero, int value, const char* args, std::size_t length)
ZK_NET_HANDLER(net_qat);
ZK_NET_HANDLER(net_pos);
ZK_NET_HANDLER(net_angvel);
ZK_NET_HANDLER(net_linvel);
ZK_NET_HANDLER(net_p_qat);
ZK_NET_HANDLER(net_p_pos);
ZK_NET_HANDLER(net_p_angvel);
ZK_NET_HANDLER(net_p_linvel);
ZK_NET_HANDLER(net_hingevel);
ZK_NET_HANDLER(net_hingefmax);
ZK_NET_HANDLER(net_crush);
ZK_NET_HANDLER(net_fract);
ZK_NET_HANDLER(net_break);
ZK_NET_HANDLER(net_discl);
ZK_NET_HANDLER(net_world);
ZK_NET_HANDLER(net_p_env);
ZK_NET_HANDLER(net_emote);
ZK_NET_HANDLER(net_id);
ZK_NET_HANDLER(net_ready);
// The match and its turns (line_server_turn.cpp).
ZK_NET_HANDLER(net_newgame);
ZK_NET_HANDLER(net_game);
ZK_NET_HANDLER(net_win);
ZK_NET_HANDLER(net_win2);
ZK_NET_HANDLER(net_lost);
ZK_NET_HANDLER(net_frame);
ZK_NET_HANDLER(net_batch);
ZK_NET_HANDLER(net_joint);
ZK_NET_HANDLER(net_b_joint);
ZK_NET_HANDLER(net_grip);
ZK_NET_HANDLER(net_b_grip);
ZK_NET_HANDLER(net_size);
// The session, the chat and the room (line_server_session.cpp).
ZK_NET_HANDLER(net_zelkadon);
ZK_NET_HANDLER(net_connect);
ZK_NET_HANDLER(net_disconnect);
ZK_NET_HANDLER(net_kick);
ZK_NET_HANDLER(net_forward);
ZK_NET_HANDLER(net_say);
ZK_NET_HANDLER(net_whisper);
ZK_NET_HANDLER(net_centerprint);
ZK_NET_HANDLER(net_echo);
ZK_NET_HANDLER(net_announce);
ZK_NET_HANDLER(net_run);
ZK_NET_HANDLER(net_shout);
ZK_NET_HANDLER(net_ugc);
ZK_NET_HANDLER(net_money);
ZK_NET_HANDLER(net_ghost);
ZK_NET_HANDLER(net_clients);
ZK_NET_HANDLER(net_specs);
ZK_NET_HANDLER(net_bout);
#undef ZK_NET_HANDLER
