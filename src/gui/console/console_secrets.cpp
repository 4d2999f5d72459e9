/*
 * Decides from its first word whether a console line carries secret arguments, and makes the copy
 * that may be shown. Both functions split the line with the same helper, so the word looked up is
 * the word kept.
 */
#include "gui/console/console_secrets.h"

#include <cstdio>

#include "gui/console/console_commands.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr std::size_t WORD_SIZE = 64;

// The first word of line (after blanks and one '/') into word; returns where the word ends in line.
const char* first_word(const char* line, char* word)
{
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '/') ++p;
    std::size_t n = 0;
    while (*p != '\0' && *p != ' ' && *p != '\t') {
        // A longer word is cut to 63 characters, but p still runs to its real end.
        if (n < WORD_SIZE - 1) word[n++] = *p;
        ++p;
    }
    word[n] = '\0';
    return p;
}

}  // namespace

int console_line_is_secret(const char* line)
{
    if (line == nullptr) return 0;
    char word[WORD_SIZE];
    first_word(line, word);
    const ConsoleCommand* row = find_console_command_narrow(word, true);
    return row != nullptr && (row->flags & CMD_SECRET_ARGS) ? 1 : 0;
}

void console_mask_line(const char* line, char* out, std::size_t size)
{
    if (out == nullptr || size == 0) return;
    if (line == nullptr) {
        out[0] = '\0';
        return;
    }
    if (!console_line_is_secret(line)) {
        n_strncpyz(out, line, size);
        return;
    }
    char word[WORD_SIZE];
    const char* word_end = first_word(line, word);
    const char* after = word_end;
    while (*after == ' ' || *after == '\t') ++after;
    // The kept part starts at line itself, so blanks and the slash survive: "/login bob pw" gives
    // "/login ****", while "/login" followed by blanks alone gives "/login".
    std::snprintf(out, size, "%.*s%s", static_cast<int>(word_end - line), line, *after != '\0' ? " ****" : "");
}
