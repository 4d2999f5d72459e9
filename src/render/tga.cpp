/*
 * Decodes TGA data into an image, from a file or from memory. Both entry points fill a TgaSource
 * and hand it to decode, which goes through the data in file order: header, image ID, palette,
 * pixels. Each stage must consume exactly its own bytes, since the next one starts where it
 * stopped. The returned image is allocated with new and belongs to the caller. The remaining
 * functions prepare a decoded image for GL: one flattens alpha onto white, the other maps the
 * format.
 */
#include "render/tga.h"

#include "shell/base/regular_file.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Bytes from a file or a memory block, with a sticky error: once a read comes up short every later read
// fails too, and the caller checks the flag once per stage.
struct TgaSource {
    // A non-null file selects stdio; otherwise reads come from data, with pos as the cursor.
    std::FILE* file = nullptr;
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    bool short_read = false;

    // After a failure the contents of out must not be used: a file read may have filled part of
    // it, a memory read none.
    bool read(void* out, std::size_t n)
    {
        if (short_read) return false;
        if (n == 0) return true;  // an empty palette has no buffer to copy into
        if (file != nullptr) {
            if (std::fread(out, 1, n, file) != n) short_read = true;
        } else if (n > size - pos) {  // pos <= size always, so this cannot wrap
            short_read = true;
        } else {
            std::memcpy(out, data + pos, n);
            pos += n;
        }
        return !short_read;
    }
    // Bytes left to read; for a file, from its size.
    std::size_t remaining()
    {
        if (file == nullptr) return size - pos;
        // Measures by seeking to the end, then returns to the old position so that decoding can go
        // on. A failure counts as 0 bytes left, which decode then treats as a truncated image.
        const long here = std::ftell(file);
        if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
        const long end = std::ftell(file);
        std::fseek(file, here, SEEK_SET);
        return end > here ? static_cast<std::size_t>(end - here) : 0;
    }
    bool skip(std::size_t n)
    {
        // Reads the bytes instead of seeking, because fseek can move past the end of a file
        // without an error and a truncated ID would go unnoticed.
        uint8_t scratch[256];
        while (n > 0) {
            std::size_t step = n < sizeof scratch ? n : sizeof scratch;
            if (!read(scratch, step)) return false;
            n -= step;
        }
        return true;
    }
};

struct TgaHeader {
    int id_length, colour_map_type, image_type, map_length, map_entry_bits, width, height, depth;
};

unsigned le16(const uint8_t* p) { return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8); }

bool is_power_of_two(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Reads one pixel of a true-colour or grey image into out (components bytes, R G B [A] or L [A]).
bool read_direct_pixel(TgaSource& src, const TgaHeader& h, int components, uint8_t* out)
{
    uint8_t in[4];
    const bool grey = h.image_type == 3 || h.image_type == 11;
    // Grey pixels are stored as L or L A, the same order as the output, so they need no
    // reordering.
    if (grey) return src.read(out, static_cast<std::size_t>(components));
    if (h.depth == 16) {
        if (!src.read(in, 2)) return false;
        unsigned word = le16(in);
        // Five bits per channel, red highest, widened by a shift: 0x7C00 gives red 248, green 0,
        // blue 0. The top bit is ignored.
        out[0] = static_cast<uint8_t>(((word >> 10) & 0x1F) << 3);
        out[1] = static_cast<uint8_t>(((word >> 5) & 0x1F) << 3);
        out[2] = static_cast<uint8_t>((word & 0x1F) << 3);
        return true;
    }
    const std::size_t bytes = h.depth == 32 ? 4 : 3;
    if (!src.read(in, bytes)) return false;
    // The file stores B G R [A]; the output wants R G B [A].
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    if (bytes == 4) out[3] = in[3];
    return true;
}

struct Palette {
    std::vector<uint8_t> entries;
    int count = 0;
    int entry_bytes = 0;
};

bool read_mapped_pixel(TgaSource& src, const Palette& palette, int components, uint8_t* out, const char* name)
{
    uint8_t index;
    if (!src.read(&index, 1)) return false;
    // The index is one byte, but a palette may be shorter: with 16 entries, index 16 is refused
    // here before it can reach past the vector.
    if (index >= palette.count) {
        std::fprintf(stderr, "read_tga: colour index %i beyond the palette of %i entries in %s\n", index,
                     palette.count, name);
        return false;
    }
    const uint8_t* e = &palette.entries[static_cast<std::size_t>(index) * palette.entry_bytes];
    out[0] = e[2];
    out[1] = e[1];
    out[2] = e[0];
    // The output's component count comes from the header's pixel depth, not from the palette, so
    // 24-bit entries are given opaque alpha when four components are asked for.
    if (components == 4) out[3] = palette.entry_bytes == 4 ? e[3] : 255;
    return true;
}

// Checks what the decoder relies on before anything is allocated. Prints why it refuses.
bool header_usable(const TgaHeader& h, const char* name)
{
    switch (h.image_type) {
    case 0: case 1: case 2: case 3: case 9: case 10: case 11: break;
    default:
        std::fprintf(stderr, "error: unknown TGA image type %i!\n", h.image_type);
        return false;
    }
    // Checking the width is enough, because decode has already refused images whose height
    // differs.
    if (h.width > TGA_MAX_EDGE) {
        std::fprintf(stderr, "read_tga: %s is larger than %i pixels\n", name, TGA_MAX_EDGE);
        return false;
    }
    if ((h.image_type == 2 || h.image_type == 10) && h.depth != 16 && h.depth != 24 && h.depth != 32) {
        std::fprintf(stderr, "read_tga: pixel depth %i of image type %i in %s is not supported\n", h.depth,
                     h.image_type, name);
        return false;
    }
    if (h.image_type == 1 || h.image_type == 9) {
        if (h.colour_map_type == 0 || h.map_length == 0) {
            std::fprintf(stderr, "read_tga: colour-mapped %s has no palette\n", name);
            return false;
        }
        if (h.map_entry_bits != 24 && h.map_entry_bits != 32) {
            std::fprintf(stderr, "read_tga: palette entries of %i bits in %s are not supported\n",
                         h.map_entry_bits, name);
            return false;
        }
    }
    return true;
}

// The name is used just for messages. Width and height are filled in as soon as the header is
// read, while depth stays 0 until decoding succeeds.
TgaImage* decode(TgaSource& src, const char* name, long* width, long* height, int* depth)
{
    *depth = 0;
    uint8_t raw[18];
    if (!src.read(raw, sizeof raw)) {
        std::fprintf(stderr, "read_tga: %s has no complete header\n", name);
        return nullptr;
    }
    // Multi-byte header fields are little-endian: bytes 0x00 0x01 at offset 12 mean a width of
    // 256.
    TgaHeader h{raw[0], raw[1], raw[2], static_cast<int>(le16(raw + 5)), raw[7], static_cast<int>(le16(raw + 12)),
                static_cast<int>(le16(raw + 14)), raw[16]};
    *width = h.width;
    *height = h.height;

    const bool grey = h.image_type == 3 || h.image_type == 11;
    // Depths up to 24 give three components, so 16-bit pixels and palette images of depth 8 expand
    // to RGB. Grey overrides this below.
    int components = h.depth > 24 ? 4 : 3;
    int format = h.depth > 24 ? TGA_RGBA : TGA_RGB;
    if (grey) {
        components = h.depth == 8 ? 1 : 2;
        format = h.depth == 8 ? TGA_LUMINANCE : TGA_LUMINANCE_ALPHA;
    }

    if (h.width != h.height || !is_power_of_two(h.width)) {
        std::fprintf(stderr, "texture is not power of two %li %li\n", *width, *height);
        return nullptr;
    }
    if (!header_usable(h, name)) return nullptr;

    if (!src.skip(static_cast<std::size_t>(h.id_length))) {
        std::fprintf(stderr, "read_tga: %s is cut short in its image ID\n", name);
        return nullptr;
    }
    Palette palette;
    // The palette lies between the ID and the pixels, so it is read even for true-colour images
    // that don't use it. Entry sizes round up to whole bytes: 15 bits take 2.
    if (h.colour_map_type != 0) {
        palette.entry_bytes = (h.map_entry_bits + 7) / 8;
        palette.count = h.map_length;
        std::size_t bytes = static_cast<std::size_t>(h.map_length) * static_cast<std::size_t>(palette.entry_bytes);
        palette.entries.resize(bytes);
        if (!src.read(palette.entries.data(), bytes)) {
            std::fprintf(stderr, "read_tga: %s is cut short in its palette\n", name);
            return nullptr;
        }
    }

    // The edge is at most TGA_MAX_EDGE, so this size_t product cannot overflow.
    const std::size_t pixel_count = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
    const bool mapped = h.image_type == 1 || h.image_type == 9;
    const bool rle = h.image_type >= 9;
    // The smallest encoding of that many pixels must still be in the source before anything is allocated.
    const std::size_t in_bytes = mapped ? 1 : grey ? static_cast<std::size_t>(components)
                                                   : static_cast<std::size_t>(h.depth == 16 ? 2 : h.depth / 8);
    // The best run-length case is one packet per 128 pixels. A 64 x 64 image at 24 bits has 4096
    // pixels, so at least 32 packets of 4 bytes, 128 in all; raw it needs 12,288. A tiny file
    // claiming a huge image therefore fails before the large allocation.
    const std::size_t least = h.image_type == 0 ? 0
                              : rle              ? (pixel_count + 127) / 128 * (1 + in_bytes)
                                                 : pixel_count * in_bytes;
    if (least > src.remaining()) {
        std::fprintf(stderr, "read_tga: %s is cut short in its pixels\n", name);
        return nullptr;
    }
    std::unique_ptr<TgaImage> image(new (std::nothrow) TgaImage);
    if (!image) return nullptr;
    image->width = h.width;
    image->height = h.height;
    image->format = format;
    image->components = components;
    if (h.image_type == 0) {  // no pixel data: nothing to allocate, and the image has no pixels
        *depth = h.depth;
        return image.release();
    }
    try {
        image->pixels.assign(pixel_count * static_cast<std::size_t>(components), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }

    uint8_t* out = image->pixels.data();
    auto read_pixel = [&](uint8_t* px) {
        return mapped ? read_mapped_pixel(src, palette, components, px, name)
                      : read_direct_pixel(src, h, components, px);
    };

    bool ok = true;
    if (h.image_type != 0 && !rle) {
        for (std::size_t i = 0; i < pixel_count && ok; ++i) ok = read_pixel(out + i * components);
    } else if (rle) {
        std::size_t done = 0;
        while (done < pixel_count && ok) {
            uint8_t packet;
            if (!src.read(&packet, 1)) {
                ok = false;
                break;
            }
            // The low seven bits hold the length minus one. 0x83 is a run: one pixel follows and
            // is repeated to make 4. 0x03 is a literal packet: 4 separate pixels follow.
            std::size_t count = static_cast<std::size_t>(packet & 0x7F) + 1;
            if (count > pixel_count - done) count = pixel_count - done;  // a run past the end is cut there
            if (packet & 0x80) {
                uint8_t* first = out + done * components;
                ok = read_pixel(first);
                for (std::size_t k = 1; k < count && ok; ++k)
                    std::memcpy(out + (done + k) * components, first, static_cast<std::size_t>(components));
            } else {
                for (std::size_t k = 0; k < count && ok; ++k) ok = read_pixel(out + (done + k) * components);
            }
            done += count;
        }
    }
    if (!ok) {
        // A bad palette index has already printed its own message, so only a short read is
        // reported here.
        if (src.short_read) std::fprintf(stderr, "read_tga: %s is cut short in its pixels\n", name);
        return nullptr;
    }
    *depth = h.depth;
    return image.release();
}

}  // namespace

TgaImage* read_tga(const char* path, long* width, long* height, int* depth)
{
    TgaSource src;
    // Only a regular file: a FIFO or a device named as a texture would hold the program or never end.
    src.file = open_regular_file(path);
    *depth = 0;
    if (src.file == nullptr) return nullptr;
    TgaImage* image = decode(src, path, width, height, depth);
    std::fclose(src.file);
    return image;
}

TgaImage* read_tga_memory(const uint8_t* data, std::size_t size, long* width, long* height, int* depth)
{
    TgaSource src;
    // A null block is treated as zero bytes, so decode refuses it for lacking a header.
    static const uint8_t kEmpty = 0;
    src.data = data != nullptr ? data : &kEmpty;
    src.size = data != nullptr ? size : 0;
    return decode(src, "(memory)", width, height, depth);
}

void tga_white_under_alpha(TgaImage& image)
{
    if (image.components != 4) return;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const int a = image.pixels[i + 3];
        for (int k = 0; k < 3; ++k) {
            const int c = image.pixels[i + k];
            // Computes 255 + a * (c - 255) / 255 in integers, dividing by 256 at the end. With c =
            // 0, alpha 255 gives 0 and alpha 128 gives 32385 >> 8 = 126; alpha 0 gives 254
            // whatever the colour. The sum never goes below 0, so the shift acts on a non-negative
            // value.
            image.pixels[i + k] = static_cast<uint8_t>((a * (c - 255) + 65025) >> 8);
        }
        image.pixels[i + 3] = 255;
    }
}

unsigned tga_gl_format(int format)
{
    switch (format) {
    case TGA_RGBA: return GL_RGBA;
    case TGA_LUMINANCE: return GL_LUMINANCE;
    case TGA_LUMINANCE_ALPHA: return GL_LUMINANCE_ALPHA;
    default: return GL_RGB;
    }
}
