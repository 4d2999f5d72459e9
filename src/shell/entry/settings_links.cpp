// The settings: "default.cfg" read into the key table once (until the top-level objects make the setup
// object themselves), then applied; written back when the loop ends. The setup reads and writes the
// program's options by name.
#include "match/files/setup_file.h"
#include "match/files/setup_settings.h"
#include "match/files/setup_values.h"
#include "shell/base/program_options.h"
#include "shell/entry/entry_links.h"
#include "shell/platform/shell_hooks.h"

namespace {

void settings_at_start()
{
    if (setup_config == nullptr) {
        static SetupConfig config("default.cfg");
    }
    load_settings();
}

void settings_at_exit()
{
    save_settings_on_exit();
}

int option_value(const char* name)
{
    int value = 0;
    return get_option_by_name(name, &value) == 0 ? value : 0;
}

void set_option_value(const char* name, int value)
{
    set_option_by_name(name, value);
}

}  // namespace

void fill_settings_hooks()
{
    shell_hooks.load_settings = settings_at_start;
    shell_hooks.save_settings_on_exit = settings_at_exit;
    setup_host.get_option = option_value;
    setup_host.set_option = set_option_value;
}
