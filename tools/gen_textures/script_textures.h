#pragma once
// The head looks scripts try on a fighter: "head.tga" (loaded by get_head_info) and "head1.tga" ..
// "head4.tga" (set_body_texture(BODYPARTS.HEAD, n)) in "data/script/customise".
#include <string>

inline constexpr int kScriptHeadLooks = 4;

// Draws them into the folder (made when missing): 0, or 1 when a file could not be written.
int write_script_textures(const std::string& folder);
