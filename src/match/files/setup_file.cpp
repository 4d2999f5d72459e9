#include "match/files/setup_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/base/regular_file.h"
#include "shell/base/replacing_file.h"
#include "shell/base/text_helpers.h"

SetupKey setup_keys[] = {
    {"nick", "", 0}, {"mousebuttons", "", 0}, {"backgroundclick", "", 0}, {"volume", "", 0},
    {"fullscreen", "", 0}, {"autosave_rpl", "", 0}, {"rememberrules", "", 0}, {"frameskip", "", 0},
    {"framerate", "", 0}, {"fluid", "", 0}, {"reflection", "", 0}, {"transparency", "", 0},
    {"softshadow", "", 0}, {"ambientocclusion", "", 0}, {"bumpmapping", "", 0}, {"cellshading", "", 0},
    {"raytracing", "", 0}, {"width", "", 0}, {"height", "", 0}, {"shaders", "", 0},
    {"noreload", "", 0}, {"beginner", "", 0},
    {"mod", "", 1}, {"matchframes", "", 1}, {"turnframes", "", 1}, {"flags", "", 1},
    {"dismemberment", "", 1}, {"fracture", "", 1}, {"disqualification", "", 1}, {"dqtimeout", "", 1},
    {"dqflag", "", 1}, {"dismemberthreshold", "", 1}, {"fracturethreshold", "", 1}, {"dojotype", "", 1},
    {"dojosize", "", 1}, {"engagedistance", "", 1}, {"engageheight", "", 1}, {"engagerotation", "", 1},
    {"engagespace", "", 1}, {"engageplayerpos", "", 1}, {"engageplayerrot", "", 1}, {"damage", "", 1},
    {"gravity", "", 1},
    {"", "", 0},
};

SetupConfig* setup_config = nullptr;

SetupConfig::SetupConfig(const char* name)
{
    path = new char[256];
    n_strncpyz(path, name != nullptr ? name : "default.cfg", 256);
    setup_config = this;
    load_setup(path);
}

SetupConfig::~SetupConfig() { release(); }

void SetupConfig::release()
{
    delete[] path;
    path = nullptr;
    if (setup_config == this) setup_config = nullptr;
}

SetupKey* find_setup_key(const char* key)
{
    if (key != nullptr) {
        for (SetupKey* row = setup_keys; row->key[0] != '\0'; ++row)
            if (std::strcmp(row->key, key) == 0) return row;
    }
    std::fprintf(stderr, "no such key %s\n", key != nullptr ? key : "");
    return nullptr;
}

int set_setup_key(const char* key, const char* text)
{
    SetupKey* row = find_setup_key(key);
    if (row == nullptr) return 1;
    n_strncpyz(row->value, text != nullptr ? text : "", sizeof row->value);
    return 0;
}

int get_setup_key(const char* key, char* buffer, std::size_t size)
{
    SetupKey* row = find_setup_key(key);
    if (row == nullptr || row->value[0] == '\0') return 1;
    if (buffer != nullptr && size > 0) n_strncpyz(buffer, row->value, size);
    return 0;
}

void clear_setup_keys()
{
    for (SetupKey* row = setup_keys; row->key[0] != '\0'; ++row) row->value[0] = '\0';
}

namespace {

// The settings file that was there at start but could not be read: never overwritten.
std::string unreadable_setup;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// One line of the file (without its line end): a key, blanks, and the value with its quotes and blanks trimmed.
void apply_setup_line(const std::string& line)
{
    if (line.empty() || line[0] == '#') return;
    std::size_t pos = 0;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    const std::size_t key_start = pos;
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    if (pos == key_start) return;   // a blank line
    const std::string key = line.substr(key_start, std::min<std::size_t>(pos - key_start, kSetupReadLimit));

    auto trimmed = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r' || c == '\n'; };
    while (pos < line.size() && trimmed(line[pos])) ++pos;
    std::size_t end = line.size();
    while (end > pos && trimmed(line[end - 1])) --end;
    // A key without a value changes nothing: the setting stays at what it was.
    if (end == pos) {
        find_setup_key(key.c_str());   // still reports an unknown key
        return;
    }
    const std::string value = line.substr(pos, std::min<std::size_t>(end - pos, kSetupReadLimit));
    set_setup_key(key.c_str(), value.c_str());
}

}  // namespace

int load_setup(const char* name)
{
    if (name == nullptr) name = "default.cfg";
    std::FILE* file = open_regular_file(name);
    if (file == nullptr) {
        const int error = errno;
        if (error == ENOENT) {
            std::fprintf(stderr, "unable to open %s\n", name);
            unreadable_setup.clear();
            return 1;
        }
        // A file that is there but cannot be read holds settings the exit must not overwrite.
        std::fprintf(stderr, "unable to open %s: %s; it will not be overwritten at exit\n", name,
                     file_failure_text(error));
        unreadable_setup = name;
        return 1;
    }
    // Lines are taken up to 1,023 characters; the rest of a longer line is dropped, never read as a new line.
    constexpr std::size_t kLineLimit = 1023;
    std::string line;
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c == EOF || c == '\n') {
            apply_setup_line(line);
            line.clear();
            if (c == EOF) break;
            continue;
        }
        if (c == '\0' || c == '\r') continue;
        if (line.size() < kLineLimit) line.push_back(static_cast<char>(c));
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "unable to read %s: %s; it will not be overwritten at exit\n", name,
                     file_failure_text(error));
        unreadable_setup = name;
        return 1;
    }
    unreadable_setup.clear();
    return 0;
}

int save_setup(const char* name, int remember_rules)
{
    if (name == nullptr) name = "default.cfg";
    if (!unreadable_setup.empty() && unreadable_setup == name) {
        std::fprintf(stderr, "Unable to open %s: it could not be read at start, so it is kept as it is\n", name);
        return 1;
    }
    std::string text = "#Automatically generated from Setup. Don't edit\r\n";
    for (const SetupKey* row = setup_keys; row->key[0] != '\0'; ++row) {
        if (row->value[0] == '\0') continue;
        if (row->rules_flag != 0 && remember_rules == 0) continue;
        text += row->key;
        text += " \"";
        text += row->value;
        text += "\"\r\n";
    }
    // Only a complete file replaces the old one; a link stays a link, a read-only file is left alone.
    if (write_file_atomic(name, text, 0644, kUserFile) != 0) {
        std::fprintf(stderr, "Unable to open %s: %s\n", name, file_failure_text(errno));
        return 1;
    }
    return 0;
}
