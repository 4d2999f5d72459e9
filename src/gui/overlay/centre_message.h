#pragma once
// The centre message: up to three lines in the middle of the screen for some seconds (the match
// result, server announcements, /centerprint). The renderer draws it; this keeps it.

constexpr int CENTRE_LINE_SIZE = 256;
constexpr int CENTRE_FADE_MS = 1000;

struct CentreMessage {
    char lines[3][CENTRE_LINE_SIZE];  // an empty first line means no message
    int font;
    int colour;    // palette id
    int shadow;    // palette id of a shadow one pixel above each line; 0 none
    int end_time;  // frame tick (ms) at which it ends
    int duration;  // ms
};

CentreMessage* get_centre_message();
// Copies the lines (null reads as ""); the message ends seconds after now (the frame tick). With pause
// set, a running local match is paused while it shows; an already paused match stays paused.
void set_centerprint(int font, int colour, int seconds, const char* line1, const char* line2, const char* line3,
                     int pause, int shadow, int now);
void clear_centerprint();
// 1 while the message shows at tick now; once its time has passed it is emptied and 0.
int centre_message_showing(int now);
// Start-up: the chat tabs and an empty centre message.
void init_chat_and_centerprint();
