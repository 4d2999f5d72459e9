// The program's real wiring (fill_app_callbacks and its providers in src/shell/entry): every slot of every
// host is filled by exactly one provider, or listed here with the issue that will fill it. When an issue
// lands, its rows leave the list; a listed slot that gets filled fails the test until its row goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "match/host.h"
#include "online/lobby/room_link.h"
#include "online/server_session.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

namespace {

struct Unfilled {
    const char* host;
    const char* slot;
    int issue;         // the issue that fills it; 0: never filled, by design
    const char* what;
};

constexpr Unfilled kUnfilled[] = {
    // The AppCallbacks record's own empty slots: never called, and stop is left empty by the game.
    {"AppCallbacks", "unused_slot_1", 0, "never filled"},
    {"AppCallbacks", "unused_slot_6", 0, "never filled"},
    {"AppCallbacks", "stop", 0, "the game has no stop step"},
};

bool listed(const std::string& host, const std::string& slot)
{
    for (const Unfilled& row : kUnfilled)
        if (host == row.host && slot == row.slot) return true;
    return false;
}

void reset_hosts()
{
    reset_base_host();
    reset_match_host();
    reset_render_host();
    reset_program_session_calls();
    reset_program_room_link_calls();
}

// The hosts as the wiring test reads them, with `callbacks` as the platform's record; the game-server
// session's record of what it needs from the match and the chat is read the same way.
std::vector<HostView> views(const AppCallbacks& callbacks)
{
    return {app_callbacks_view(callbacks), base_host_view(), match_host_view(), render_host_view(),
            program_session_calls_view(), program_room_link_calls_view()};
}

}  // namespace

TEST(Wiring, EverySlotIsFilledOrListedWithTheIssueThatFillsIt)
{
    reset_hosts();
    AppCallbacks callbacks;
    fill_app_callbacks(callbacks);
    std::set<std::string> unfilled;
    for (const HostView& view : views(callbacks)) {
        for (const std::string& slot : slots_at_default(view)) {
            EXPECT_TRUE(listed(view.host, slot)) << view.host << "." << slot << " is left at its default";
            unfilled.insert(std::string(view.host) + "." + slot);
        }
    }
    for (const Unfilled& row : kUnfilled) {
        EXPECT_EQ(unfilled.count(std::string(row.host) + "." + row.slot), 1u)
            << row.host << "." << row.slot << " (issue " << row.issue << ", " << row.what
            << ") is filled now or no longer exists: its row leaves the list";
    }
    reset_hosts();
}

TEST(Wiring, EachSlotIsFilledByOneProvider)
{
    std::map<std::string, std::string> filled_by;
    for (int i = 0; i < slot_provider_count; ++i) {
        const SlotProvider& provider = slot_providers[i];
        reset_hosts();
        AppCallbacks callbacks{};
        provider.fill(Hosts{&callbacks, base_host(), match_host(), render_host()});
        for (const HostView& view : views(callbacks)) {
            for (const std::string& slot : slots_changed(view, view.defaults, view.record)) {
                const std::string name = std::string(view.host) + "." + slot;
                const auto [at, first] = filled_by.emplace(name, provider.name);
                EXPECT_TRUE(first) << name << " is filled by both " << at->second << " and " << provider.name;
            }
        }
    }
    EXPECT_FALSE(filled_by.empty());
    reset_hosts();
}

TEST(Wiring, TheCheckSeesASlotLeftAtItsDefault)
{
    reset_hosts();
    AppCallbacks callbacks;
    fill_app_callbacks(callbacks);
    callbacks.frame = nullptr;
    match_host()->clock_ms = static_cast<const MatchHost*>(match_host_view().defaults)->clock_ms;
    const std::vector<std::string> app = slots_at_default(app_callbacks_view(callbacks));
    const std::vector<std::string> match = slots_at_default(match_host_view());
    EXPECT_NE(std::find(app.begin(), app.end(), "frame"), app.end());
    EXPECT_NE(std::find(match.begin(), match.end(), "clock_ms"), match.end());
    reset_hosts();
}
