/*
 * Reads the window picture through a FrameReader and writes it as a BMP or PPM file.
 * save_frame_image picks the format, and both writers check the size, fetch the pixels with
 * read_picture and write to a ReplacingFile that is committed at the end. current_reader is the
 * shared state that decides where size and pixels come from. Pixel rows arrive bottom row first,
 * so each writer turns them over.
 */
#include "shell/platform/screenshot_write.h"

#include "shell/base/program_folder.h"
#include "shell/base/replacing_file.h"
#include "shell/base/safe_name.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Succeeds in both branches; a useless size such as 0 x 0 is caught later by size_ok.
int gl_size(int* width, int* height)
{
    // The window surface is the picture's size; the viewport serves when no SDL window exists.
    if (const SDL_Surface* screen = SDL_GetVideoSurface()) {
        *width = screen->w;
        *height = screen->h;
        return 0;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    *width = viewport[2];
    *height = viewport[3];
    return 0;
}

int gl_read_rgb(int width, int height, unsigned char* pixels)
{
    // GL pads rows to 4 bytes by default: a 5 pixel row of 15 bytes would take 16 and run past the
    // tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return glGetError() == GL_NO_ERROR ? 0 : 1;
}

constexpr FrameReader gl_reader{gl_size, gl_read_rgb};
// Null stands for gl_reader, so no set-up is needed before the first picture.
const FrameReader* current_reader = nullptr;

const FrameReader& reader()
{
    return current_reader != nullptr ? *current_reader : gl_reader;
}

// The upper limit also bounds the buffer: 16384 x 16384 x 3 is 805,306,368 bytes.
bool size_ok(int width, int height)
{
    return width > 0 && height > 0 && width <= kScreenshotMaxSide && height <= kScreenshotMaxSide;
}

// Reads the whole picture; an empty vector when the size is bad or the read fails.
std::vector<unsigned char> read_picture(int width, int height)
{
    std::vector<unsigned char> pixels;
    if (!size_ok(width, height)) return pixels;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Clearing turns a failed read into the empty vector that callers test for, so half-read
    // pixels are never saved.
    if (reader().read_rgb(width, height, pixels.data()) != 0) pixels.clear();
    return pixels;
}

}  // namespace

// The result is never null, as the default is returned by its address; passing it back later
// restores the earlier source. The replacement is kept by pointer and must outlive its use.
const FrameReader* screenshot_use_reader(const FrameReader* replacement)
{
    const FrameReader* previous = current_reader != nullptr ? current_reader : &gl_reader;
    current_reader = replacement;
    return previous;
}

const FrameReader* screenshot_gl_reader()
{
    return &gl_reader;
}

// The surface supplies only the size; the pixels still come from the current reader.
int write_bmp(const char* path, SDL_Surface* surface)
{
    if (surface == nullptr) return -1;
    return write_bmp_sized(path, surface->w, surface->h);
}

int write_bmp_sized(const char* path, int width, int height)
{
    if (!size_ok(width, height)) return -1;
    // With red in the lowest byte, a little-endian machine stores the pixels as R, G, B, the order
    // the reader delivers, so rows can be copied unchanged.
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    if (image == nullptr) return -1;
    const std::vector<unsigned char> pixels = read_picture(width, height);
    if (pixels.empty()) {
        SDL_FreeSurface(image);
        return -1;
    }
    // The frame buffer is bottom row first; the surface's rows run top down and are padded to its pitch.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    SDL_LockSurface(image);
    for (int i = 0; i < height; ++i) {
        // With height 3, surface row 0 takes picture row 2, row 1 takes row 1 and row 2 takes row
        // 0. Only row_bytes are copied, leaving the padding up to the pitch alone.
        std::memcpy(static_cast<unsigned char*>(image->pixels) + static_cast<std::size_t>(i) * image->pitch,
                    pixels.data() + static_cast<std::size_t>(height - 1 - i) * row_bytes, row_bytes);
    }
    SDL_UnlockSurface(image);
    // An exclusive temporary in the picture's folder (made when missing), renamed into place when whole.
    ReplacingFile out;
    ensure_parent_dirs(path);
    if (replacing_file_open(out, path, 0666) != 0) {
        // Freeing the surface may change errno, and take_screenshot reads it to explain the
        // failure.
        const int error = errno;
        SDL_FreeSurface(image);
        errno = error;
        return -1;
    }
    // The 0 leaves out.file open when the stream is closed, because the commit still needs it; the
    // 1 in the save call frees the stream itself.
    SDL_RWops* stream = SDL_RWFromFP(out.file, 0);
    const int saved = stream != nullptr ? SDL_SaveBMP_RW(image, stream, 1) : -1;
    SDL_FreeSurface(image);
    if (saved != 0) {
        replacing_file_abandon(out);
        // SDL reports failures in its own error text, so a general I/O error is set for callers
        // that look at errno.
        errno = EIO;
        return -1;
    }
    return replacing_file_commit(out) == 0 ? 0 : -1;
}

int write_ppm(const char* path)
{
    // The size is the window's own, not the width and height options, which scripts can set to anything.
    int width = 0;
    int height = 0;
    if (reader().size(&width, &height) != 0 || !size_ok(width, height)) {
        std::fprintf(stderr, "write_ppm: bad picture size %d x %d\n", width, height);
        return 1;
    }
    const std::vector<unsigned char> pixels = read_picture(width, height);
    if (pixels.empty()) {
        std::fprintf(stderr, "write_ppm: cannot read the picture\n");
        return 1;
    }
    ReplacingFile out;
    ensure_parent_dirs(path);
    if (replacing_file_open(out, path, 0666) != 0) {
        std::fprintf(stderr, "cannot open %s for writing: %s\n", path, file_failure_text(errno));
        return 1;
    }
    std::fprintf(out.file, "P6\n%d %d\n255\n", width, height);
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    // PPM stores the top row first, so the rows are written from the last one down to row 0.
    for (int row = height - 1; row >= 0; --row) {
        std::fwrite(pixels.data() + static_cast<std::size_t>(row) * row_bytes, 1, row_bytes, out.file);
    }
    if (replacing_file_commit(out) != 0) {
        std::fprintf(stderr, "write_ppm: error writing %s: %s\n", path, file_failure_text(errno));
        return 1;
    }
    return 0;
}

// The failure value depends on the kind, -1 from the BMP path and 1 from the PPM path, so compare
// the result with 0.
int save_frame_image(const char* path, int kind)
{
    if (kind == 0) {
        int width = 0;
        int height = 0;
        if (reader().size(&width, &height) != 0) return -1;
        return write_bmp_sized(path, width, height);
    }
    if (kind == 1) return write_ppm(path);
    return -1;
}

int save_script_screenshot(const char* name, int kind)
{
    std::string path;
    if (name == nullptr || safe_path_in("screenshots", name, path) != 0) {
        std::fprintf(stderr, "save_script_screenshot: unusable name\n");
        return -1;
    }
    return save_frame_image(path.c_str(), kind);
}
