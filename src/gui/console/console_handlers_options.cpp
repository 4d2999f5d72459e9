// Handlers of the program options, the window size and the end of the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "gui/console/console_handlers.h"
#include "shell/base/program_options.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/video_requests.h"

namespace {

// A window larger than this could not be made: the failed mode set would end the program.
constexpr int MAX_WINDOW_SIDE = 16384;

// Ties a console command to its row in option_table. The typed word and the answer may differ:
// "smoothcamera" answers "smoothcam is on".
struct OptionCommand {
    const char* command;
    int option;        // OptionRow
    const char* shown;  // the option as the answer names it
};

// Shown without an argument, set silently with one.
constexpr OptionCommand option_switches[] = {
    {"altimeter", OPT_ALTIMETER, "altimeter"},
    {"speedometer", OPT_SPEEDOMETER, "speedometer"},
    {"benchmark", OPT_BENCHMARK, "benchmark"},
    {"smoothcamera", OPT_SMOOTHCAM, "smoothcam"},
};

// Set (no argument counts as 0), then answered.
constexpr OptionCommand option_toggles[] = {
    {"smartcamera", OPT_SMARTCAM, "smart camera"},
    {"jointsound", OPT_JOINTSOUND, "joint over sound"},
};

// Taking the array by reference lets the compiler deduce N, so one search serves both tables
// without a passed size. Null means the command is in neither row of the given table, and the
// callers then do nothing.
template <std::size_t N>
const OptionCommand* row_of(const OptionCommand (&table)[N], const ConsoleCall& call)
{
    for (const OptionCommand& row : table)
        if (std::strcmp(row.command, call.command->name) == 0) return &row;
    return nullptr;
}

const char* on_or_off(int value) { return value != 0 ? "on" : "off"; }

// std::atoi reads leading digits and gives 0 for text without a number, so "on" counts as 0 and
// switches an option off.
int number_of(const char16_t* args)
{
    char text[512];
    console_arg_narrow(args, text, sizeof text);
    return std::atoi(text);
}

}  // namespace

// Results 1 and 2 of set_option_by_name are explained in the chat; any other result is silent.
void cmd_option(const char16_t* args, const ConsoleCall&)
{
    char text[512];
    console_arg_narrow(args, text, sizeof text);
    char name[64] = "";
    int value = 0;
    // The width 63 leaves room for the terminator in name. A missing number leaves value at 0, so
    // a name alone asks for 0. %i also takes hexadecimal and octal: "0x10" is 16 and "010" is 8.
    std::sscanf(text, "%63s %i", name, &value);
    const int result = set_option_by_name(name, value);
    if (result == 1) echo_message("Invalid option", MSGTYPE::INGAME);
    if (result == 2) echo_message("This option must be set from the option menu", MSGTYPE::INGAME);
}

void cmd_resolution(const char16_t* args, const ConsoleCall&)
{
    char text[512];
    console_arg_narrow(args, text, sizeof text);
    int width = 0, height = 0;
    std::sscanf(text, "%i %i", &width, &height);
    // Both sides are needed: "800" alone leaves height at 0 and nothing is requested.
    if (width <= 0 || height <= 0) return;
    if (width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE) {
        echo_format(MSGTYPE::INGAME, "resolution %i %i is too large (at most %i)", width, height, MAX_WINDOW_SIDE);
        return;
    }
    request_resize(width, height);
}

void cmd_option_switch(const char16_t* args, const ConsoleCall& call)
{
    const OptionCommand* row = row_of(option_switches, call);
    if (row == nullptr) return;
    // A reference, so the assignment below writes straight into option_table without going through
    // set_option_by_name. Any number is stored as it is, and on_or_off shows every value but 0 as
    // "on".
    int& value = option_table[row->option].value;
    if (args == nullptr)
        echo_format(MSGTYPE::INGAME, "%s is %s", row->shown, on_or_off(value));
    else
        value = number_of(args);
}

// The new value comes from the argument and not from the old value: "1" gives on even when the
// option was on already.
void cmd_option_toggle(const char16_t* args, const ConsoleCall& call)
{
    const OptionCommand* row = row_of(option_toggles, call);
    if (row == nullptr) return;
    int& value = option_table[row->option].value;
    value = number_of(args);
    echo_format(MSGTYPE::INGAME, "%s toggled %s.", row->shown, on_or_off(value));
}

void cmd_quit(const char16_t*, const ConsoleCall&)
{
    request_quit();
}
