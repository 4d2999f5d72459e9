/*
 * Builds a one-line graphics report in the shared capability_line and appends it to a file in
 * which no line it stores is repeated. begin_capability_line needs a current GL context, since it
 * reads the renderer string, and must run before the store call without arguments, which writes
 * whatever the shared line holds by then.
 */
#include "render/shader/capability_line.h"

#include <GL/glew.h>

#include <cctype>
#include <cstdio>
#include <fstream>

#include "shell/base/program_folder.h"
#include "shell/base/program_options.h"

std::string capability_line;

namespace {
const char* digit(int option) { return option != 0 ? "1" : "0"; }
}  // namespace

std::string capability_line_head(const char* renderer, int reflection, int fluid, int softshadow)
{
    std::string line = "STAT_GRF 0;ZK3.9-beta5,";
    // glGetString can return null, and appending a null pointer to a std::string is undefined, so
    // the name is left empty instead.
    line += renderer != nullptr ? renderer : "";
    line += ",WIN32";
    line += std::string(",REF") + digit(reflection);
    line += std::string(",FLD") + digit(fluid);
    line += std::string(",SFT") + digit(softshadow);
    return line;
}

void begin_capability_line()
{
    const GLubyte* renderer = glGetString(GL_RENDERER);
    capability_line = capability_line_head(reinterpret_cast<const char*>(renderer), option_table[OPT_REFLECTION].value,
                                           option_table[OPT_FLUID].value, option_table[OPT_SOFTSHADOW].value);
}

int store_capability_line(const std::string& line, const char* path)
{
    {
        std::ifstream in(map_path(path), std::ios::binary);
        std::string stored;
        // A file that cannot be opened skips the loop, so the line counts as new and mode "ab"
        // below creates the file.
        while (in && std::getline(in, stored)) {
            if (!in.eof()) stored += '\n';  // the last line without its newline never equals one with it
            if (stored == line) return 0;
        }
    }
    std::FILE* out = std::fopen(map_path(path), "ab");
    if (out == nullptr) return 1;
    const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // fclose comes first in the condition so that the handle is released even after a short write;
    // a flush that fails on closing also gives 1.
    return std::fclose(out) == 0 && written ? 0 : 1;
}

int store_capability_line() { return store_capability_line(capability_line); }

bool renderer_wants_pow2_targets(const char* renderer)
{
    if (renderer == nullptr) return false;
    std::string lower = renderer;
    // The cast to unsigned char keeps tolower defined for bytes above 127, which are negative
    // where char is signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("ati") != std::string::npos || lower.find("radeon") != std::string::npos;
}
