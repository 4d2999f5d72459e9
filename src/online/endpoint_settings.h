#pragma once
// Where the online features go: the lobby, the default game server and the web hosts, kept in one small file
// of the program folder. Every value is empty by default, and an empty value means that feature is off: the
// program calls out to no host the user has not named.
//
// The file, one setting a line, '#' starting a comment:
//     lobby_host "127.0.0.2"
//     game_server "127.0.0.2:20184"
// A value is a host name or dotted address with an optional ":port", at most 255 characters, written with or
// without double quotes; "" leaves the setting off.
#include <cstddef>

constexpr const char* kEndpointSettingsFile = "online.cfg";
constexpr std::size_t kEndpointValueSize = 256;    // values: at most 255 characters
constexpr std::size_t kEndpointFileLimit = 16384;  // a longer file is refused whole
constexpr int kLobbyListPort = 22000;              // the lobby's room list
constexpr int kLobbyJoinPort = 22001;              // joining a room through the lobby

struct EndpointSettings {
    char lobby_host[kEndpointValueSize];    // the lobby's host; its ports are fixed
    char game_server[kEndpointValueSize];   // the game server `connect` uses when given no address
    char login_host[kEndpointValueSize];    // web login
    char forum_host[kEndpointValueSize];    // account registration and the full update list
    char content_host[kEndpointValueSize];  // customisations, flames and the version update list
    char web_site[kEndpointValueSize];      // the product's web site, named in the account messages
};

// The settings the program runs with (all empty until load_endpoint_settings reads the file).
EndpointSettings& endpoint_settings();

// Reads a settings text. The whole text is checked first: on any fault (an unknown key, a value that is too
// long or holds a blank, a control character or a quote inside, a line over 1,023 characters, a zero byte,
// a text over 16 KiB) nothing is taken, `out` stays as it was and the result is 1 after one diagnostic line
// naming the line. 0 when every setting in the text was taken.
int parse_endpoint_settings(const char* data, std::size_t size, EndpointSettings& out);
// parse_endpoint_settings of a file. A missing file is no fault: 0, and `out` unchanged.
int read_endpoint_settings(const char* path, EndpointSettings& out);
// Writes every setting (empty ones too, so the file names them all) through an exclusively created temporary
// file renamed over the target. 0, or 1 with a diagnostic (a value the reader would refuse writes nothing).
int write_endpoint_settings(const char* path, const EndpointSettings& settings);
// Clears endpoint_settings() and reads the file of the program folder into it: the result of the read. The
// program loads it through load_host_settings (host_settings.h), which gives the web services their hosts too.
int load_endpoint_settings(const char* path = kEndpointSettingsFile);

// What an online action needs before it may call out.
enum EndpointKind {
    ENDPOINT_LOBBY, ENDPOINT_GAME_SERVER, ENDPOINT_LOGIN, ENDPOINT_FORUM, ENDPOINT_CONTENT, ENDPOINT_WEB_SITE
};
// The configured value of that kind ("" when it is off).
const char* endpoint_value(const EndpointSettings& settings, EndpointKind kind);
// The chat message for an action that has no address to go to, e.g. "No lobby host is set: add lobby_host to
// online.cfg".
const char* missing_endpoint_message(EndpointKind kind);

// The rows of the file, shared by its reader and its writer.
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
    {"web_site", ENDPOINT_WEB_SITE, &EndpointSettings::web_site, "No web site is set: add web_site to online.cfg"},
};
constexpr int kEndpointKeyCount = static_cast<int>(sizeof endpoint_keys / sizeof endpoint_keys[0]);

// A value the file may hold: at most 255 characters, each a visible ASCII character other than a double quote.
// (Host names, dotted addresses and ":port" need nothing else; anything more would be text for another parser.)
bool endpoint_value_valid(const char* value, std::size_t length);
