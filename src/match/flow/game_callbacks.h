#pragma once
// The game's answers to the application shell: start, every frame, every key, mouse button and
// pick ray, and the client preparation before the first frame.
#include "match/turn/selection.h"

extern int reflash_time;        // ms clock of the next taskbar re-flash
extern int link_poll_counter;
extern int menu_scroll_counter;

void prepare_client();
void on_app_start();
void on_app_frame(int argument);
int on_app_key(int key, int unicode, int modifiers, int down);
void on_app_mouse_button(int type, int button, int x, int y);
void on_app_click(int shift, int pressed, const double* near_point, const double* far_point, int x, int y);
void on_mouse_motion(int buttons, int x, int y);

// Mouse picking of fighters, joints and hands along the pick ray.
void pick_under_ray(int shift, int pressed, const double* near_point, const double* far_point, int x, int y);
void joint_click(int shift, int player, int joint, int pressed);

inline constexpr const char* kCaptionVersion = "3.9-beta5";
inline constexpr int kMousePress = 5;
inline constexpr int kMouseRelease = 6;
