#pragma once
// Game-server column handlers that write the match records (the rest of that column belongs to the online
// code). Player indexes outside the match's players are ignored; joints outside 0..19 are dropped.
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
#undef ZK_NET_HANDLER
