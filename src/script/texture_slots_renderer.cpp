// The slots' default loader: the renderer's textures (a GL context must be current).
#include "render/texture.h"
#include "script/texture_slots.h"

namespace {

Texture* load_renderer_texture(const char* path) { return Texture::create_from_file(path); }
void destroy_renderer_texture(Texture* texture) { delete texture; }

constexpr TextureLoader kRendererLoader{load_renderer_texture, destroy_renderer_texture};

}  // namespace

const TextureLoader* renderer_texture_loader() { return &kRendererLoader; }
