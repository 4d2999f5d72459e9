#pragma once
// The lines that carry a player's looks (BODCOL, ITEM, FLAME0 and the rest), in the game-server column and,
// for the keywords replays carry, the replay column too: each hands its arguments to the received record
// of its player through the match host. A player number other than 0 or 1 is dropped (only two received
// records exist).
#include <cstddef>

#define ZK_CUSTOMS_HANDLER(name) void name(int zero, int value, const char* args, std::size_t length)
ZK_CUSTOMS_HANDLER(customs_bodcol);
ZK_CUSTOMS_HANDLER(customs_gradcol1);
ZK_CUSTOMS_HANDLER(customs_gradcol2);
ZK_CUSTOMS_HANDLER(customs_jforce);
ZK_CUSTOMS_HANDLER(customs_jrelax);
ZK_CUSTOMS_HANDLER(customs_jreplay);
ZK_CUSTOMS_HANDLER(customs_trailcol);
ZK_CUSTOMS_HANDLER(customs_item);
ZK_CUSTOMS_HANDLER(customs_decal);
ZK_CUSTOMS_HANDLER(customs_text);
ZK_CUSTOMS_HANDLER(customs_sig);
ZK_CUSTOMS_HANDLER(customs_beltname);
ZK_CUSTOMS_HANDLER(customs_texbody);
ZK_CUSTOMS_HANDLER(customs_bmapbody);
ZK_CUSTOMS_HANDLER(customs_texjoint);
ZK_CUSTOMS_HANDLER(customs_bmapjoint);
ZK_CUSTOMS_HANDLER(customs_textrail);
ZK_CUSTOMS_HANDLER(customs_texground);
ZK_CUSTOMS_HANDLER(customs_flame0);
ZK_CUSTOMS_HANDLER(customs_flame1);
ZK_CUSTOMS_HANDLER(customs_flame2);
ZK_CUSTOMS_HANDLER(customs_flame3);
ZK_CUSTOMS_HANDLER(customs_flame4);
#undef ZK_CUSTOMS_HANDLER
