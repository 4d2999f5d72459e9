#pragma once
// Which file of which folder goes into each of a player's texture slots, and when. The texture objects
// belong to the renderer, which hands in its slot loaders; the choices here need no GL, so they are
// tested with a recording loader.
#include <string>

#include "particles/customs_record.h"

enum CustomsTextureSlot : int {
    CUSTOMS_SLOT_BODY,        // index: body part
    CUSTOMS_SLOT_BODY_BUMP,
    CUSTOMS_SLOT_JOINT,       // index: joint
    CUSTOMS_SLOT_JOINT_BUMP,
    CUSTOMS_SLOT_ICON,
    CUSTOMS_SLOT_DQ,
    CUSTOMS_SLOT_GROUND,      // loaded with white under its alpha
    CUSTOMS_SLOT_TRAIL,       // index: trail 0..3
    CUSTOMS_SLOT_FLAME,
};

// Default body textures and bump maps, and the head when a player's own is missing: player 0's folder.
inline constexpr const char* CUSTOMS_DEFAULT_FOLDER = "custom/zelk";
inline constexpr const char* CUSTOMS_DEFAULT_FOLDER_NAME = "zelk";
// Where the flame texture comes from when the player's folder has none.
inline constexpr const char* CUSTOMS_FLAME_FALLBACK_FOLDER = "custom/uke";
inline constexpr const char* CUSTOMS_FLAME_FALLBACK_FOLDER_NAME = "uke";
inline constexpr const char* customs_trail_names[CUSTOMS_TRAILS] = {"l_arm", "r_arm", "l_leg", "r_leg"};
// Torso parts (breast, chest, right and left pecs) never take a gradient.
inline constexpr int customs_torso_parts[] = {1, 2, 5, 8};

// The file a slot loads, without ".tga": the part's own name for a body, "<name>_bump", "j_<name>",
// "j_<name>_bump", "icon", "dq", "ground", "trail_<trail name>", "flame". part_name is the body or joint
// name of the body and joint tables; "" for a slot or index that has no file.
std::string customs_texture_name(int slot, int index, const char* part_name);

struct CustomsTextureLoader {
    // Loads a slot of player (index as the slot says) from folder (a path without a trailing '/'): 0 when it
    // loaded, 1 when it did not.
    int (*load)(int player, int slot, int index, const char* folder);
    // Fills the player's body texture with the two-colour gradient of that body's shape.
    void (*gradient)(int player, int body, const float first[3], const float second[3]);
    // Remakes the player's emblem: first colour on the left half, second on the right.
    void (*emblem)(int player, const float first[3], const float second[3]);
};

// What one player's textures are loaded from: its own folder ("custom/<folder>", empty when the folder name
// was refused, so nothing is read from anywhere but the default folder) and the default name of its slot for
// the one diagnostic.
struct CustomsTextureSource {
    std::string own_dir;
    const char* default_name;
};
// The source of a player folder name; no name, or a refused one (see customs_folder_path, which reports it),
// gives an empty own_dir.
CustomsTextureSource customs_texture_source(const char* folder, const char* default_name);

// One body part: its bump map (own folder, or the default folder when its flag says so), its texture (own, or
// the default), the default head when the head is still without one ("set_player_body - corrupt default %s
// texture" when that fails too), and the two-colour gradient for any other part with a gradient colour set,
// torso parts excepted. Returns the number of textures counted (0 or 1).
int load_customs_body(int player, int body, const CustomsRecord& record, const CustomsTextureSource& source,
                      const CustomsTextureLoader& loader);
// Every body part, then the joints' bump maps and textures from the own folder unless their flags say default.
// Returns the player's texture counter: the textures counted.
int load_customs_body_textures(int player, const CustomsRecord& record, const CustomsTextureSource& source,
                               const CustomsTextureLoader& loader);
// The emblem when both emblem colours are set, then the icon from the own folder; icon_loaded tells whether it
// loaded.
void apply_customs_emblem(int player, CustomsRecord& record, const CustomsTextureSource& source,
                          const CustomsTextureLoader& loader);
// The textures a reload of a player's folder takes (the body and joint textures, emblem and icon, dq, and the
// ground unless its flag says default): what a match start loads after the item file, and all that a refresh
// during an online match loads. Returns the texture counter.
int load_customs_slot_textures(int player, CustomsRecord& record, const CustomsTextureSource& source,
                               const CustomsTextureLoader& loader);

// The folder an interface texture comes from: "custom/<folder>" when that folder holds "<name>.tga" as a file,
// otherwise (no folder name, a refused one, or no such file) "data/textures".
std::string interface_texture_folder(const char* folder, const char* name);
