#pragma once
// Finding a web address in a chat line's text (the log marks such lines; chat_url opens them).

// The address in text: the first "http://" or "https://" followed by a letter or digit with a "." later
// on, else the first such "www."; it ends before the next blank. 0 and [*start, *end) set, or 1.
int find_chat_url(const char16_t* text, int* start, int* end);
