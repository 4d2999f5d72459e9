#pragma once
// The rows of the endpoint settings file, shared by its reader and its writer.
#include <cstddef>

#include "online/endpoint_settings.h"

struct EndpointKey {
    const char* key;                                   // as it stands in the file
    EndpointKind kind;
    char (EndpointSettings::*field)[kEndpointValueSize];
    const char* missing;                               // the chat message while the value is empty
};

constexpr EndpointKey endpoint_keys[] = {
    {"lobby_host", ENDPOINT_LOBBY, &EndpointSettings::lobby_host,
     "No lobby host is set: add lobby_host to online.cfg"},
    {"game_server", ENDPOINT_GAME_SERVER, &EndpointSettings::game_server,
     "No game server is set: give an address or add game_server to online.cfg"},
    {"login_host", ENDPOINT_LOGIN, &EndpointSettings::login_host, "No login host is set: add login_host to online.cfg"},
    {"forum_host", ENDPOINT_FORUM, &EndpointSettings::forum_host, "No forum host is set: add forum_host to online.cfg"},
    {"content_host", ENDPOINT_CONTENT, &EndpointSettings::content_host,
     "No content host is set: add content_host to online.cfg"},
};
constexpr int kEndpointKeyCount = static_cast<int>(sizeof endpoint_keys / sizeof endpoint_keys[0]);

// A value the file may hold: at most 255 characters, each a visible ASCII character other than a double quote.
// (Host names, dotted addresses and ":port" need nothing else; anything more would be text for another parser.)
bool endpoint_value_valid(const char* value, std::size_t length);
