/*
 * Uploads the computed sky and sun texels to GL and owns the two texture names. A build computes
 * both pictures from world_look, then either creates a name or refills the existing one, so code
 * holding a name sees the new picture without being told. Building and releasing both need the GL
 * context that the names belong to.
 */
#include "render/shader/sky_textures.h"

#include <GL/glu.h>

#include <cstdio>
#include <vector>

#include "render/shader/sky_texels.h"
#include "render/shapes.h"
#include "render/world_look_state.h"

GLuint sky_texture = 0;
GLuint sun_texture = 0;

GLuint upload_mipmapped_texture_into(GLuint name, const std::uint32_t* pixels, int width, int height)
{
    // Checked before any GL call, so a refused upload leaves the texture and the bindings as they
    // were.
    if (name == 0 || pixels == nullptr || width <= 0 || height <= 0)
        return 0;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t n = 0; n < bytes.size() / 4; ++n) {
        const std::uint32_t w = pixels[n];
        // Shifts pick the channels by value, so the result does not depend on the machine's byte
        // order: 0x80FF4020 becomes the bytes FF, 40, 20, 80.
        bytes[n * 4 + 0] = static_cast<unsigned char>(w >> 16);
        bytes[n * 4 + 1] = static_cast<unsigned char>(w >> 8);
        bytes[n * 4 + 2] = static_cast<unsigned char>(w);
        bytes[n * 4 + 3] = static_cast<unsigned char>(w >> 24);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint built = gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    // Unbound before the result is examined, so the failure path leaves no texture bound either.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (built != 0) {
        std::fprintf(stderr, "upload_mipmapped_texture: %s\n", reinterpret_cast<const char*>(gluErrorString(built)));
        return 0;
    }
    return name;
}

GLuint upload_mipmapped_texture(const std::uint32_t* pixels, int width, int height)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    if (upload_mipmapped_texture_into(name, pixels, width, height) == 0) {
        // The fresh name has no other owner yet, so it must be deleted here or it would leak.
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

namespace {
// Uploads into *name, making the name first when there is none yet.
int upload_keeping_name(GLuint* name, const std::uint32_t* pixels, int size)
{
    if (*name == 0) {
        *name = upload_mipmapped_texture(pixels, size, size);
        // A failed first upload leaves *name at 0, so the next build tries to create it again; a
        // failed refill below keeps the old name.
        return *name != 0 ? 0 : 1;
    }
    return upload_mipmapped_texture_into(*name, pixels, size, size) != 0 ? 0 : 1;
}
}  // namespace

int build_sky_textures()
{
    std::vector<std::uint32_t> sky(static_cast<std::size_t>(kSkyTextureSize) * kSkyTextureSize);
    std::vector<std::uint32_t> sun(static_cast<std::size_t>(kSunTextureSize) * kSunTextureSize);
    build_sky_pixels(world_look, sky.data());
    build_sun_pixels(world_look, sun.data());
    // Both uploads run even if the first fails, and the results are combined afterwards. A failed
    // mipmap build also counts as 1.
    const int sky_failed = upload_keeping_name(&sky_texture, sky.data(), kSkyTextureSize);
    const int sun_failed = upload_keeping_name(&sun_texture, sun.data(), kSunTextureSize);
    return sky_failed | sun_failed;
}

void release_sky_textures()
{
    if (sky_texture != 0)
        glDeleteTextures(1, &sky_texture);
    if (sun_texture != 0)
        glDeleteTextures(1, &sun_texture);
    // Zero makes the next build generate new names instead of uploading into deleted ones.
    sky_texture = sun_texture = 0;
}

void rebuild_sky_textures()
{
    if (shader_path_active)
        build_sky_textures();
}
