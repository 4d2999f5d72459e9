#pragma once
// A SessionCalls record whose slots write down what the session asked for, with a clock the test sets.
#include <string>
#include <utility>
#include <vector>

#include "online/server_session.h"

struct SessionRecord {
    std::vector<std::pair<std::string, int>> printed;   // chat text and message type
    std::vector<std::string> dispatched;                // "line <text>" or "block <bytes>"
    int prepared = 0;
    int started = 0;
    int bouts_cleared = 0;
    int clock = 0;
    int beginner = 0;
    ServerSession* session = nullptr;                   // the session a KICK line closes
};

inline SessionRecord& session_record()
{
    static SessionRecord record;
    return record;
}

inline SessionCalls fake_session_calls()
{
    SessionCalls calls{};
    calls.print = [](const char* text, int type) { session_record().printed.emplace_back(text, type); };
    calls.prepare_server_match = [] { ++session_record().prepared; };
    calls.start_mp_game = [] { ++session_record().started; };
    calls.clear_bout_list = [] { ++session_record().bouts_cleared; };
    calls.dispatch = [](int mode, const char* data, std::size_t length, unsigned char* pending) {
        SessionRecord& r = session_record();
        if (mode != kNetworkLineMode) return;
        if (*pending != 0) {
            *pending = 0;
            r.dispatched.push_back("block " + std::to_string(length));
            return;
        }
        const std::string line(data, length);
        r.dispatched.push_back("line " + line);
        // The keywords of packed rows ask for their block, as the line-command table's do.
        if (line.find("P_") < 2) *pending = 1;
        if (line.compare(0, 4, "KICK") == 0 && r.session != nullptr) close_server_link(*r.session, fake_session_calls());
    };
    calls.clock_ms = [] { return session_record().clock; };
    calls.beginner = [] { return session_record().beginner; };
    return calls;
}
