/*
 * Creates GL textures and fills them from TGA files or from computed 128 x 128 patterns. A Texture
 * loads its file through load_texture_file, which rewrites the path and refuses one that climbs,
 * and then load_tga_texture, which reads and uploads the image; both return 0 for success. A
 * Texture owns its GL name from construction until release or destruction, so a GL context has to
 * be current at both ends.
 */
#include "render/texture.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "render/tga.h"
#include "shell/base/text_helpers.h"

namespace {

bool path_climbs(const char* path)
{
    // A ".." component would leave the folder the caller built the path in.
    for (const char* p = path; (p = std::strstr(p, "..")) != nullptr; p += 2) {
        // Only whole components count: "a/../b" is refused and "a..b" is not. The p == path test
        // comes first, so nothing before the string is read.
        const bool starts = p == path || p[-1] == '/' || p[-1] == '\\';
        const bool ends = p[2] == '\0' || p[2] == '/' || p[2] == '\\';
        if (starts && ends) return true;
    }
    return false;
}

void upload_rgba_128(GLuint name, const unsigned char* pixels)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

Texture::Texture()
    : path{}, texture(0), pixels(nullptr), depth(0), width(128), height(128), tint{1.0f, 1.0f, 1.0f}, loaded(false)
{
    glGenTextures(1, &texture);
}

// Delegation makes the object complete before the load starts, so after a failure it still holds a
// GL name.
Texture::Texture(const char* folder, const char* name) : Texture()
{
    if (!load(folder, name, false)) {
        std::fprintf(stderr, "failed to load texture %s/%s\n", folder, name);
        tint[1] = 0.0f;  // drawn magenta by the tinted drawers
    }
}

Texture::~Texture()
{
    delete[] pixels;
    if (texture != 0) glDeleteTextures(1, &texture);
}

// The caller owns the result. If no size could be read, the defaults of 128 x 128 remain.
Texture* Texture::create_from_file(const char* file)
{
    Texture* t = new Texture();
    load_texture_file(t->texture, file, &t->width, &t->height, &t->depth, false);
    t->loaded = true;  // callers rely on the flag whether or not the file was read
    return t;
}

bool Texture::load(const char* folder, const char* name, bool white_under_alpha)
{
    char wanted[256];
    std::snprintf(wanted, sizeof wanted, "%s/%s", folder, name);
    if (loaded && std::strcmp(path, wanted) == 0) return true;
    n_strncpyz(path, wanted, sizeof path);
    loaded = false;
    // The size of path includes the terminator, so four more bytes fit the suffix.
    char file[sizeof path + 4];
    std::snprintf(file, sizeof file, "%s.tga", path);
    if (load_texture_file(texture, file, &width, &height, &depth, white_under_alpha) != 0) {
        path[0] = '\0';
        return false;
    }
    loaded = true;
    return true;
}

namespace {
// A procedural texture: its 128 x 128 pixels exist only while they are filled and uploaded.
template <typename Fill>
void make_procedural(Texture& t, Fill fill)
{
    delete[] t.pixels;
    // These 65536 bytes start uninitialised, so fill has to write them all.
    t.pixels = new unsigned char[128 * 128 * 4];
    fill(t.pixels);
    upload_rgba_128(t.texture, t.pixels);
    delete[] t.pixels;
    t.pixels = nullptr;
    t.width = t.height = 128;
    t.depth = 32;
    t.loaded = true;
}
}  // namespace

void Texture::make_gradient(const float c1[3], const float c2[3], int kind, bool alternate)
{
    make_procedural(*this, [&](unsigned char* out) { fill_gradient_pixels(c1, c2, kind, alternate, out); });
}

void Texture::make_two_tone(const float c1[3], const float c2[3])
{
    make_procedural(*this, [&](unsigned char* out) { fill_two_tone_pixels(c1, c2, out); });
}

void Texture::bind(bool modulate)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // The mode belongs to the texture unit, not to this texture, and stays set for later draws.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modulate ? GL_MODULATE : GL_DECAL);
}

void Texture::release()
{
    if (texture != 0) glDeleteTextures(1, &texture);
    texture = 0;
    loaded = false;
}

void texture_file_path(const char* source, char* out, int out_size)
{
    if (out_size < 1) return;
    char buffer[256];
    n_strncpyz(buffer, source, sizeof buffer);
    for (char* p = buffer; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    }
    // "Art/[x]Wall" becomes "art/wall". Nothing is cut when the brackets are empty or end the
    // path. The ranges overlap, hence memmove, and the extra byte carries the terminator.
    char* open = std::strchr(buffer, '[');
    char* close = std::strchr(buffer, ']');
    if (open != nullptr && close != nullptr && close > open + 1 && close[1] != '\0')
        std::memmove(open, close + 1, std::strlen(close + 1) + 1);
    n_strncpyz(out, buffer, static_cast<std::size_t>(out_size));
}

int load_texture_file(GLuint name, const char* source, int* width, int* height, int* depth, bool white_under_alpha)
{
    char file[256];
    texture_file_path(source, file, sizeof file);
    // Tested after the rewrite, because cutting a bracket part can form a new "..": ".[x]./a"
    // turns into "../a".
    if (path_climbs(file)) {
        std::fprintf(stderr, "load_texture_file: refused path %s\n", file);
        return 1;
    }
    return load_tga_texture(name, file, width, height, depth, white_under_alpha);
}

int load_tga_texture(GLuint name, const char* file, int* width, int* height, int* depth, bool white_under_alpha)
{
    long w = 0, h = 0;
    std::unique_ptr<TgaImage> image(read_tga(file, &w, &h, depth));
    if (w > 0 || h > 0) {  // a refused image still reports its size
        *width = static_cast<int>(w);
        *height = static_cast<int>(h);
    }
    // Returns before any GL call, so the texture keeps what it held.
    if (!image || image->pixels.empty()) return 1;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (white_under_alpha && image->components == 4) tga_white_under_alpha(*image);
    GLint alignment = 4;
    // Saved and put back, as later uploads depend on it. With an alignment of 4, a row of five
    // 3-byte pixels would be read as 16 bytes instead of 15, skewing the image.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of 1- to 3-byte pixels need not be 4-aligned
    // The component count serves as the internal format, a legacy form GL accepts for 1 to 4.
    glTexImage2D(GL_TEXTURE_2D, 0, image->components, image->width, image->height, 0,
                 tga_gl_format(image->format), GL_UNSIGNED_BYTE, image->pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return 0;
}
