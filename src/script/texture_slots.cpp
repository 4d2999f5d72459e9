/*
 * Keeps an array of textures and an array of names in step under one index. Loading first looks
 * for the path among the names, then takes the lowest index free in both arrays. free_all drops
 * the textures but keeps the names, and reload_all fills the gaps from them, so slot numbers held
 * by scripts stay valid across that pair of calls.
 */
#include "script/texture_slots.h"
#include <cstdio>

namespace {
TextureSlots* program_slots = nullptr;
}

TextureSlots* get_script_textures() { return program_slots; }
void set_script_textures(TextureSlots* slots) { program_slots = slots; }

TextureSlots::TextureSlots(const TextureLoader* loader) : loader_(loader) {}

TextureSlots::~TextureSlots() { free_all(); }

int TextureSlots::load(const char* path) { return take(path, true); }
int TextureSlots::reserve(const char* path) { return take(path, false); }

int TextureSlots::take(const char* path, bool make_texture)
{
    if (!path || !*path) {
        std::fprintf(stderr, "TextureSlots::load: empty path\n");
        return 0;
    }
    // The stored name is compared, not the texture's own path field: that field stays empty for
    // textures made from a file, and the texture is absent between free_all and reload_all.
    for (int i = 0; i < kSlotCount; ++i)
        if (!names_[i].empty() && names_[i] == path) return i;
    for (int i = 0; i < kSlotCount; ++i) {
        // A name alone still holds its slot, as after reserve or free_all.
        if (slots_[i] || !names_[i].empty()) continue;
        slots_[i] = make_texture ? loader_->load(path) : nullptr;
        // Stored even when the loader gave null: asking for the path again answers this slot
        // without another try, but reload_all does try again.
        names_[i] = path;
        return i;
    }
    std::fprintf(stderr, "Texture slots full\n");
    return 0;
}

Texture* TextureSlots::get(int i) const { return i >= 0 && i < kSlotCount ? slots_[i] : nullptr; }

const std::string& TextureSlots::name(int i) const { return names_[i]; }

void TextureSlots::unload(int i)
{
    if (i < 0 || i >= kSlotCount) return;
    if (slots_[i]) loader_->destroy(slots_[i]);
    slots_[i] = nullptr;
    names_[i].clear();
}

void TextureSlots::free_all()
{
    for (Texture*& texture : slots_) {
        if (texture) loader_->destroy(texture);
        texture = nullptr;
    }
}

void TextureSlots::reload_all()
{
    for (int i = 0; i < kSlotCount; ++i)
        if (!names_[i].empty() && !slots_[i]) slots_[i] = loader_->load(names_[i].c_str());
}
