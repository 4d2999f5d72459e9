/*
 * Owns the textures of a fixed table: loading builds an object for each row before the closing
 * one, and freeing deletes them and clears the pointers.
 */
#include <string>

#include "render/texture.h"

// Rows stand in the order of the StaticTextureId values; the last row closes the table and gets no
// texture.
StaticTexture static_textures[STATIC_TEXTURE_COUNT + 1] = {
    {TEX_SPLATT1, "", "splatt1", nullptr},     {TEX_LOGO, "", "logo", nullptr},
    {TEX_BACKGROUND, "", "background", nullptr}, {TEX_HEADER, "", "header", nullptr},
    {TEX_INDICATOR, "", "indicator", nullptr}, {TEX_AV_SHADOW, "", "av_shadow", nullptr},
    {STATIC_TEXTURE_COUNT, nullptr, nullptr, nullptr},
};

void load_static_textures()
{
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i) {
        StaticTexture& row = static_textures[i];
        // Null on the first load, where delete does nothing; a repeated load replaces the old
        // object.
        delete row.texture;
        if (row.name == nullptr) {
            row.texture = new Texture();
            continue;
        }
        std::string folder = "data/textures";
        if (row.folder != nullptr && row.folder[0] != '\0') folder += std::string("/") + row.folder;
        row.texture = new Texture(folder.c_str(), row.name);
    }
}

void free_static_textures()
{
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i) {
        delete static_textures[i].texture;
        static_textures[i].texture = nullptr;
    }
}
