/*
 * Picks the folder that each of a player's texture slots loads from and the order of the loads,
 * leaving the loading itself to the function pointers of a CustomsTextureLoader.
 * customs_texture_source resolves the folder name once, and the resulting source is passed down
 * through the load functions. Loaders answer 0 for success while the body functions return a count
 * of textures, so results are converted where the two meet. The record's flags choose between the
 * own and the default folder, and only the icon's outcome is written back to it.
 */
#include "particles/customs_texture_choice.h"

#include <cstdio>
#include <sys/stat.h>

#include "particles/customs_folder.h"
#include "particles/palette.h"

namespace {

bool is_torso(int body)
{
    for (int part : customs_torso_parts)
        if (part == body) return true;
    return false;
}

// A load from the player's own folder; a refused folder loads nothing.
int load_own(const CustomsTextureLoader& loader, int player, int slot, int index, const CustomsTextureSource& source)
{
    // An empty own_dir gives the same 1 as a failed load, so callers handle both through one path.
    return source.own_dir.empty() ? 1 : loader.load(player, slot, index, source.own_dir.c_str());
}

int load_default(const CustomsTextureLoader& loader, int player, int slot, int index)
{
    return loader.load(player, slot, index, CUSTOMS_DEFAULT_FOLDER);
}

}  // namespace

std::string customs_texture_name(int slot, int index, const char* part_name)
{
    const std::string part = part_name != nullptr ? part_name : "";
    const bool named = !part.empty();
    switch (slot) {
    case CUSTOMS_SLOT_BODY: return named ? part : "";
    case CUSTOMS_SLOT_BODY_BUMP: return named ? part + "_bump" : "";
    case CUSTOMS_SLOT_JOINT: return named ? "j_" + part : "";
    case CUSTOMS_SLOT_JOINT_BUMP: return named ? "j_" + part + "_bump" : "";
    case CUSTOMS_SLOT_ICON: return "icon";
    case CUSTOMS_SLOT_DQ: return "dq";
    case CUSTOMS_SLOT_GROUND: return "ground";
    case CUSTOMS_SLOT_TRAIL:
        // The index is checked before the name table is read: 2 gives "trail_l_leg", while -1 or
        // CUSTOMS_TRAILS gives "".
        return index >= 0 && index < CUSTOMS_TRAILS ? std::string("trail_") + customs_trail_names[index] : "";
    case CUSTOMS_SLOT_FLAME: return "flame";
    default: return "";
    }
}

CustomsTextureSource customs_texture_source(const char* folder, const char* default_name)
{
    // default_name is held as a pointer, not copied, so the caller's string must outlive the
    // source.
    CustomsTextureSource source{std::string(), default_name != nullptr ? default_name : ""};
    // No folder at all is the plain default look; only a name that was refused is worth a line.
    const bool named = folder != nullptr && folder[0] != '\0';
    if (named && customs_folder_path("customs_texture_source", folder, source.own_dir) != 0) source.own_dir.clear();
    return source;
}

int load_customs_body(int player, int body, const CustomsRecord& record, const CustomsTextureSource& source,
                      const CustomsTextureLoader& loader)
{
    // Rejects a part out of range before it indexes the record's arrays.
    if (body < 0 || body >= CUSTOMS_PARTS) return 0;
    // The bump map's result is dropped: a missing own one is neither counted nor replaced from the
    // default folder here.
    if (record.default_body_bumps[body] == 0)
        load_own(loader, player, CUSTOMS_SLOT_BODY_BUMP, body, source);
    else
        load_default(loader, player, CUSTOMS_SLOT_BODY_BUMP, body);
    if (record.default_body_textures[body] == 0) {
        // An own texture that loads ends the work for this part, so a gradient is never drawn over
        // it.
        if (load_own(loader, player, CUSTOMS_SLOT_BODY, body, source) == 0) return 1;
    } else {
        load_default(loader, player, CUSTOMS_SLOT_BODY, body);  // what the slot then holds is all that matters
    }
    // Part 0 arrives here when its own texture failed and also when its flag asks for the default.
    // This load alone decides whether the head counts, and the head never reaches the gradient.
    if (body == 0) {
        if (load_default(loader, player, CUSTOMS_SLOT_BODY, 0) == 0) return 1;
        std::fprintf(stderr, "set_player_body - corrupt default %s texture\n", source.default_name);
        return 0;
    }
    const int first = record.gradient_primary[body], second = record.gradient_secondary[body];
    // One non-zero colour is enough, and the other end is then colour 0. Part 3 with colours 5 and
    // 0 blends colour 5 into colour 0; part 5 with the same colours is left alone. Neither adds to
    // the count.
    if ((first != 0 || second != 0) && !is_torso(body)) {
        float a[3], b[3];
        colour_rgb(first, a);
        colour_rgb(second, b);
        loader.gradient(player, body, a, b);
    }
    return 0;
}

int load_customs_body_textures(int player, const CustomsRecord& record, const CustomsTextureSource& source,
                               const CustomsTextureLoader& loader)
{
    int counter = 0;
    for (int body = 0; body < CUSTOMS_PARTS; ++body) counter += load_customs_body(player, body, record, source, loader);
    for (int joint = 0; joint < CUSTOMS_JOINTS; ++joint) {
        // Joint flags mean default only when exactly 1, whereas a body flag means default for
        // anything but 0. A flag of 2 therefore loads a joint from the own folder but a body from
        // the default one.
        if (record.default_joint_bumps[joint] != 1) load_own(loader, player, CUSTOMS_SLOT_JOINT_BUMP, joint, source);
        if (record.default_joint_textures[joint] != 1 &&
            load_own(loader, player, CUSTOMS_SLOT_JOINT, joint, source) == 0)
            ++counter;
    }
    return counter;
}

void apply_customs_emblem(int player, CustomsRecord& record, const CustomsTextureSource& source,
                          const CustomsTextureLoader& loader)
{
    // Both colours must be non-zero, unlike the gradient, where one will do.
    if (record.emblem_colour_a != 0 && record.emblem_colour_b != 0) {
        float a[3], b[3];
        colour_rgb(record.emblem_colour_a, a);
        colour_rgb(record.emblem_colour_b, b);
        loader.emblem(player, a, b);
    }
    record.icon_loaded = load_own(loader, player, CUSTOMS_SLOT_ICON, 0, source) == 0 ? 1 : 0;
}

int load_customs_slot_textures(int player, CustomsRecord& record, const CustomsTextureSource& source,
                               const CustomsTextureLoader& loader)
{
    const int counter = load_customs_body_textures(player, record, source, loader);
    apply_customs_emblem(player, record, source, loader);
    load_own(loader, player, CUSTOMS_SLOT_DQ, 0, source);
    if (record.default_ground_texture == 0) load_own(loader, player, CUSTOMS_SLOT_GROUND, 0, source);
    return counter;
}

std::string interface_texture_folder(const char* folder, const char* name)
{
    std::string file_name = name != nullptr ? name : "";
    file_name += ".tga";
    std::string path;
    struct stat info;
    const bool named = folder != nullptr && folder[0] != '\0';
    // The order matters: customs_file_path fills path, which stat then reads. S_ISREG turns away a
    // directory that happens to be called "<name>.tga".
    if (named && customs_file_path("interface_texture_folder", folder, file_name.c_str(), path) == 0 &&
        stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::string dir;
        customs_folder_path("interface_texture_folder", folder, dir);
        return dir;
    }
    return "data/textures";
}
