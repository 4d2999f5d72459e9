// Any bytes as the names the chat gives its tab buttons (peers' names from the game server among them):
// one operation per name on the chat bar's eight buttons. Every caption stays valid UTF-8 of at most 32
// characters and the four blanks, the main tab stays, and nothing escapes the bar.
// Layout: records of one operation byte, then a name up to the next zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <utf8cpp/utf8.h>

#include "gui/windows/chat_input.h"
#include "shell/base/program_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    option_table[OPT_WIDTH].value = 960;
    option_table[OPT_HEIGHT].value = 540;
    gcn::Container top;
    ChatInput bar(&top);
    bar.show();
    size_t i = 0;
    while (i < size) {
        const unsigned op = data[i++];
        const size_t start = i;
        while (i < size && data[i] != 0) ++i;
        const std::string name(reinterpret_cast<const char*>(data + start), i - start);
        ++i;
        const int tab = static_cast<int>(op >> 2) % 9 - 1;  // -1..7: out of range too
        switch (op & 3u) {
        case 0: bar.openTab(tab, name); break;
        case 1: bar.setTabTitle(tab, name.c_str()); break;
        case 2: bar.removeTab(tab); break;
        default: bar.addTab(name); break;
        }
        const std::string caption = chat_tab_caption(name.c_str());
        if (!utf8::is_valid(caption.begin(), caption.end())) std::abort();
        if (utf8::distance(caption.begin(), caption.end()) > kTabCaptionLimit + 4) std::abort();
    }
    if (!bar.tabs[0].isVisible()) std::abort();
    for (const gcn::Button& button : bar.tabs) {
        const std::string& caption = button.getCaption();
        if (!utf8::is_valid(caption.begin(), caption.end())) std::abort();
    }
    bar.hide();
    return 0;
}
