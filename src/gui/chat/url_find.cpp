#include "gui/chat/url_find.h"

#include "shell/base/text16.h"

namespace {

bool ascii_alnum(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool has_dot(const char16_t* text)
{
    for (; *text != 0; ++text)
        if (*text == u'.') return true;
    return false;
}

// Start of the first occurrence of pattern that is followed by a letter or digit and, later, a dot.
int first_marked(const char16_t* text, const char16_t* pattern)
{
    const std::size_t n = wstr_len(pattern);
    for (const char16_t* p = wstr_find(text, pattern); p != nullptr; p = wstr_find(p + 1, pattern)) {
        // A marker at the very end has the terminator at p[n]; that fails the first test, so
        // has_dot never starts beyond the text.
        if (ascii_alnum(p[n]) && has_dot(p + n + 1)) return static_cast<int>(p - text);
    }
    return -1;
}

}  // namespace

int find_chat_url(const char16_t* text, int* start, int* end)
{
    if (text == nullptr) return 1;
    int at = first_marked(text, u"http://");
    const int secure = first_marked(text, u"https://");
    if (secure != -1 && (at == -1 || secure < at)) at = secure;
    if (at == -1) at = first_marked(text, u"www.");
    if (at == -1) return 1;
    int stop = at;
    while (text[stop] != 0 && text[stop] != u' ') ++stop;
    *start = at;
    *end = stop;
    return 0;
}
