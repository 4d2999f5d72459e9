#pragma once
// Every host the program may call out to comes from one file, "online.cfg" of the program folder: the lobby
// and the default game server (endpoint_settings.h) and the web services' hosts (web/web_hosts.h).
#include "online/endpoint_settings.h"

// load_endpoint_settings, then web_hosts taken from the same settings: the result of the read (a faulty file
// is reported and leaves every host off).
int load_host_settings(const char* path = kEndpointSettingsFile);
