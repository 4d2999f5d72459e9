/*
 * Connects a player's customisation choices to the renderer's texture loaders. The choosing code
 * receives a table of three functions and calls back through it, so it needs no knowledge of the
 * renderer's texture sets. Interface textures take a separate path: each row of the static texture
 * table loads straight into its own texture object, from a folder picked per name.
 */
#include "render/customs_textures.h"

#include <string>

#include "match/world/body_defs.h"
#include "particles/customs_file.h"
#include "particles/customs_folder.h"
#include "render/fighter_draw_looks.h"
#include "render/graphics_setup.h"
#include "render/texture.h"

namespace {

int load_slot(int player, int slot, int index, const char* folder)
{
    switch (slot) {
    case CUSTOMS_SLOT_BODY: return load_body_texture(player, index, folder);
    case CUSTOMS_SLOT_BODY_BUMP: return load_body_bump_texture(player, index, folder);
    case CUSTOMS_SLOT_JOINT: return load_joint_texture(player, index, folder);
    case CUSTOMS_SLOT_JOINT_BUMP: return load_joint_bump_texture(player, index, folder);
    case CUSTOMS_SLOT_ICON: {
        // Only players 0 and 1 have a set here. A missing set or icon object counts as a failure
        // (1), and a successful load is turned into 0 to match the other slots.
        PlayerTextures* set = player == 0 || player == 1 ? get_player_textures(player) : nullptr;
        return set != nullptr && set->icon != nullptr && set->icon->load(folder, "icon", false) ? 0 : 1;
    }
    case CUSTOMS_SLOT_DQ: return load_dq_texture(player, folder, "dq");
    case CUSTOMS_SLOT_GROUND: return load_ground_texture(player, folder, "ground");
    default: return 1;
    }
}

void gradient(int player, int body, const float first[3], const float second[3])
{
    apply_body_gradient(player, body, first, second);
}

void emblem(int player, const float first[3], const float second[3]) { make_emblem_texture(player, first, second); }

const CustomsTextureLoader loader = {load_slot, gradient, emblem};

}  // namespace

const CustomsTextureLoader& render_customs_loader() { return loader; }

int load_player_slot_textures(int player, CustomsRecord& record, const char* folder)
{
    const CustomsTextureSource source = customs_texture_source(folder, default_player_name(player));
    return load_customs_slot_textures(player, record, source, loader);
}

int load_player_customs_folder(int player, CustomsRecord& record, const char* folder)
{
    // The record has to be filled first, because the slot loading reads its choices from it.
    load_customs_folder(folder, record);
    return load_player_slot_textures(player, record, folder);
}

int load_custom_textures(const char* folder)
{
    int failed = 0;
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i) {
        StaticTexture& row = static_textures[i];
        if (row.texture == nullptr || row.name == nullptr) continue;
        std::string dir = interface_texture_folder(folder, row.name);
        // The row's subfolder applies only to the shared textures; in a custom folder the files
        // are looked for directly.
        if (dir == "data/textures" && row.folder != nullptr && row.folder[0] != '\0') dir += std::string("/") + row.folder;
        // A failure is remembered, but the remaining rows are still tried.
        if (!row.texture->load(dir.c_str(), row.name, false)) failed = 1;
    }
    return failed;
}

int load_user_textures(const char* account)
{
    if (account == nullptr || account[0] == '\0') return 1;
    char folder[CUSTOMS_FOLDER_SIZE];
    customs_folder_name(account, folder);
    return folder[0] != '\0' ? load_custom_textures(folder) : 1;
}
