/*
 * Gives each GUI case a known starting state and supplies helpers that read back chat lines and
 * files. SetUp first creates and enters a fresh folder, so relative paths in tests land there, and
 * then resets the shared host, chat, history and overlay state. TearDown steps back out before
 * deleting that folder.
 */
#include "gui_fixture.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_text.h"
#include "gui/console/command_history.h"
#include "gui/gui_host.h"
#include "gui/overlay/centre_message.h"
#include "gui/overlay/shouts.h"
#include "match/world/players.h"
#include "chat_lines.h"

float stub_text_width(const char16_t* text)
{
    float width = 0;
    // Counts UTF-16 units, not characters: "DRAW!" is 5 units and so 40 wide, and a surrogate pair
    // counts twice.
    for (; *text != 0; ++text) width += STUB_UNIT_WIDTH;
    return width;
}

std::u16string u16(const std::string& ascii)
{
    // Widens byte by byte, which is right for ASCII only; a UTF-8 sequence would turn into several
    // units.
    return std::u16string(ascii.begin(), ascii.end());
}

std::string narrow(const char16_t* text)
{
    char out[2048];
    utf16_to_utf8(out, sizeof out, text);
    return out;
}

std::vector<std::string> tab_lines(int tab) { return chat_tab_lines(tab); }

std::vector<std::string> current_lines()
{
    return tab_lines(chat_current_tab());
}

std::string read_file(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A marker instead of an empty string, so tests can tell an absent file from an empty one.
    if (f == nullptr) return "(missing)";
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

void write_file(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

bool file_exists_here(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

void GuiTest::SetUp()
{
    char cwd[PATH_MAX];
    previous_folder = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
    const std::string base = ZK_TEST_OUTPUT_DIR;
    std::system(("mkdir -p '" + base + "'").c_str());
    std::string pattern = base + "/gui-XXXXXX";
    // mkdtemp writes the final name over the X's in pattern, so folder can be taken from it only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ASSERT_EQ(chdir(folder.c_str()), 0);

    reset_gui_host();
    chat_set_tab_buttons(nullptr);
    chat_clear_all();
    chat_init_tabs();
    chat_set_screen({stub_text_width, 1.0f, STUB_WINDOW_HEIGHT});
    StringRing& history = command_history();
    history = StringRing();
    get_client_state()->game_type = 0;
    clear_centerprint();
    clear_shouts();
}

void GuiTest::TearDown()
{
    // Later cases would run in the wrong folder, so a failed return stops the whole program.
    if (!previous_folder.empty() && chdir(previous_folder.c_str()) != 0) std::abort();
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
}
