#pragma once
// The renderer's side of a player's customisation textures: its texture slots as the loader the
// customisation choices call, and the user's own interface textures.
#include "particles/customs_texture_choice.h"

// Loads into the texture set of player 0 or 1 through the slot loaders of graphics_setup.h. Trails and flames
// keep their textures in their own objects, not in the player's set, so those slots load nothing here (1).
const CustomsTextureLoader& render_customs_loader();

// Player 0's or 1's slot textures from its folder (the body and joint textures, the emblem and icon, the dq and
// the ground) as the record chooses them; record.icon_loaded is set. Returns the player's texture counter.
int load_player_slot_textures(int player, CustomsRecord& record, const char* folder);

// A player's folder as a whole, so far as the record and the player's texture set go: "custom/<folder>/item.dat"
// into the record (zeroed, the default looks, when it is missing or the folder name is refused), then the slot
// textures. The ghost copy's colours, the trails and the flame are their owners' steps. Returns the counter.
int load_player_customs_folder(int player, CustomsRecord& record, const char* folder);

// The six interface textures, each from "custom/<folder>" when that folder holds it, otherwise from
// "data/textures". 0 when every one that has a texture object loaded, 1 otherwise.
int load_custom_textures(const char* folder);
// The user's own interface textures: load_custom_textures with the account's customisation folder. Nothing
// for an empty account or one whose folder name is refused; 0 when they loaded.
int load_user_textures(const char* account);
