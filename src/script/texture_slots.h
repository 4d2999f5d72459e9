#pragma once
// The 128 textures scripts draw with, addressed by slot number. Each slot keeps the path it was
// loaded from, so a second load of the same path answers the same slot, and the textures can be
// loaded again under the same numbers after the graphics were released for a video-mode change.
#include <string>

struct Texture;

// How a slot's texture is made and deleted; the renderer's loader is the default, tests give a fake.
struct TextureLoader {
    Texture* (*load)(const char* path);
    void (*destroy)(Texture* texture);
};
const TextureLoader* renderer_texture_loader();

class TextureSlots {
public:
    static constexpr int kSlotCount = 128;

    explicit TextureSlots(const TextureLoader* loader = renderer_texture_loader());
    ~TextureSlots();
    TextureSlots(const TextureSlots&) = delete;
    TextureSlots& operator=(const TextureSlots&) = delete;

    // The slot holding this path, else the lowest empty slot loaded from it; 0 after
    // "Texture slots full\n" when every slot is taken.
    int load(const char* path);
    // As load, but the slot only takes the name: its texture comes with the next reload_all (a load
    // before the graphics exist).
    int reserve(const char* path);
    Texture* get(int i) const;        // null for an empty slot or i outside 0..127
    const std::string& name(int i) const;  // the slot's path; empty when unused (i must be in range)
    void unload(int i);               // deletes the texture, empties the slot, clears its name
    void free_all();                  // deletes every texture; the names stay (video-mode change)
    void reload_all();                // a texture again for every named slot

private:
    const TextureLoader* loader_;
    Texture* slots_[kSlotCount] = {};
    // Kept whole, so a long path never matches (or reloads) a shortened copy of itself.
    std::string names_[kSlotCount];

    int take(const char* path, bool make_texture);
};

// The program's slots (made by the start-up code before the script host); null until then.
TextureSlots* get_script_textures();
void set_script_textures(TextureSlots* slots);
