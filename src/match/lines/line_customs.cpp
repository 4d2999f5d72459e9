// The customisation lines: the keyword picks the argument grammar, the line's number the player.
#include "match/lines/line_customs_handlers.h"

#include "match/host.h"
#include "particles/customs_record.h"

namespace {

// The player number comes straight off the line, so it is checked here, once for the handlers
// below, before it reaches the host. A number out of range or null arguments drop the line without
// a message.
void receive(const char* keyword, int player, const char* args)
{
    if (player >= 0 && player < CUSTOMS_PLAYERS && args != nullptr) match_host()->customs_line(keyword, player, args);
}

}  // namespace

// The keyword goes along as a string because the handler signature has no place for it: BODCOL 1;5
// 6 arrives with value 1 and ends as customs_line("BODCOL", 1, "5 6"). The length is not passed
// on, so the arguments must be terminated text.
#define ZK_CUSTOMS_LINE(name, keyword) \
    void name(int, int value, const char* args, std::size_t) { receive(keyword, value, args); }
ZK_CUSTOMS_LINE(customs_bodcol, "BODCOL")
ZK_CUSTOMS_LINE(customs_gradcol1, "GRADCOL1")
ZK_CUSTOMS_LINE(customs_gradcol2, "GRADCOL2")
ZK_CUSTOMS_LINE(customs_jforce, "JFORCE")
ZK_CUSTOMS_LINE(customs_jrelax, "JRELAX")
ZK_CUSTOMS_LINE(customs_jreplay, "JREPLAY")
ZK_CUSTOMS_LINE(customs_trailcol, "TRAILCOL")
ZK_CUSTOMS_LINE(customs_item, "ITEM")
ZK_CUSTOMS_LINE(customs_decal, "DECAL")
ZK_CUSTOMS_LINE(customs_text, "TEXT")
ZK_CUSTOMS_LINE(customs_sig, "SIG")
ZK_CUSTOMS_LINE(customs_beltname, "BELTNAME")
ZK_CUSTOMS_LINE(customs_texbody, "TEXBODY")
ZK_CUSTOMS_LINE(customs_bmapbody, "BMAPBODY")
ZK_CUSTOMS_LINE(customs_texjoint, "TEXJOINT")
ZK_CUSTOMS_LINE(customs_bmapjoint, "BMAPJOINT")
ZK_CUSTOMS_LINE(customs_textrail, "TEXTRAIL")
ZK_CUSTOMS_LINE(customs_texground, "TEXGROUND")
ZK_CUSTOMS_LINE(customs_flame0, "FLAME0")
ZK_CUSTOMS_LINE(customs_flame1, "FLAME1")
ZK_CUSTOMS_LINE(customs_flame2, "FLAME2")
ZK_CUSTOMS_LINE(customs_flame3, "FLAME3")
ZK_CUSTOMS_LINE(customs_flame4, "FLAME4")
#undef ZK_CUSTOMS_LINE
