/*
 * Holds the typed lines in one ring for the whole process and copies them to and from a text file.
 * Loading passes its lines through history_add just as typing does, so the secrecy check and the
 * length cut apply to both. Saving runs from the oldest line to the newest, which lets a later
 * load add them in the same order.
 */
#include "gui/console/command_history.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/chat/chat_text.h"
#include "gui/console/console_secrets.h"
#include "shell/base/replacing_file.h"
#include "shell/base/program_folder.h"
#include "shell/base/text_helpers.h"

StringRing& command_history()
{
    static StringRing ring;
    return ring;
}

void history_add(const char* text)
{
    if (text == nullptr || text[0] == '\0' || console_line_is_secret(text)) return;
    // A cut inside a UTF-8 sequence would give the input field an invalid text when recalled.
    char line[STRING_RING_TEXT];
    // One byte less than the buffer, for the terminator written below.
    const std::size_t length = utf8_cut_length(text, STRING_RING_TEXT - 1);
    std::memcpy(line, text, length);
    line[length] = '\0';
    command_history().pushOverwrite(line);
}

int history_get_newest(char* buffer, std::size_t size, int n)
{
    return command_history().getNewest(buffer, size, n);
}

int history_get_oldest(char* buffer, std::size_t size, int n)
{
    return command_history().getOldest(buffer, size, n);
}

// Adds to whatever the ring already holds; nothing is cleared first.
int load_history(const char* path)
{
    std::FILE* file = std::fopen(map_path(path), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "failed to open history.log\n");
        return 1;
    }
    char line[STRING_RING_TEXT];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // A longer line keeps its first 255 characters; the rest up to its newline is skipped.
        if (std::strchr(line, '\n') == nullptr) {
            // An int, because EOF has to stay distinct from every byte value.
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
        }
        // fgets keeps the newline, so the line is trimmed before history_add tests it for being
        // empty.
        history_add(text_trim(line));
    }
    std::fclose(file);
    return 0;
}

int save_history(const char* path)
{
    std::string text;
    char line[STRING_RING_TEXT];
    for (int n = 0; n < STRING_RING_SIZE; ++n) {
        history_get_oldest(line, sizeof line, n);
        // An empty result is taken as the end of the stored lines.
        if (line[0] == '\0') break;
        text += line;
        text += '\n';
    }
    // The whole text is collected first so that the file is replaced by a single call.
    if (write_file_atomic(map_path(path), text, 0600) != 0) {
        std::fprintf(stderr, "failed to open history.log\n");
        return 1;
    }
    return 0;
}
