/*
 * Builds file paths from outside text: safe_bare_name filters it byte by byte into a plain name,
 * and safe_path_in joins that name to a folder the caller chose.
 */
#include "shell/base/safe_name.h"

#include <cstring>

std::string safe_bare_name(const char* text, std::size_t max_length)
{
    std::string out;
    if (text == nullptr) return out;
    // "../a.txt" becomes "a.txt": while out is empty each dot is skipped, and the slash is always
    // dropped. Trailing trimming can leave less than max_length.
    for (const char* p = text; *p != '\0' && out.size() < max_length; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127) continue;             // control characters
        if (c == '/' || c == '\\' || c == ':') continue; // folder steps and drive letters
        if (out.empty() && (c == '.' || c == ' ')) continue; // no hidden files, no "..", no leading blank
        out.push_back(static_cast<char>(c));
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out;
}

int safe_path_in(const char* folder, const char* name, std::string& out)
{
    out.clear();
    const std::string bare = safe_bare_name(name);
    if (bare.empty() || folder == nullptr) return 1;
    out = folder;
    if (!out.empty() && out.back() != '/') out.push_back('/');
    out += bare;
    return 0;
}
