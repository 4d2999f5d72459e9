// The script head looks: the default face under four different masks and paints, so a script's choice
// shows plainly on the fighter. Each is the skin and hair of the default head with one mark drawn over it.
#include "script_textures.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "canvas.h"
#include "player_textures.h"

namespace {

// The face band runs across the texture's middle rows (t 0.35..0.7), where the head's front is.
void paint_mask(Canvas& c, Rgba colour)
{
    const float s = c.size;
    for (int y = int(0.5f * s); y < int(0.66f * s); ++y)
        for (int x = 0; x < c.size; ++x) c.blend(x, y, colour, 0.9f);
    for (float ex : {0.45f, 0.55f}) c.disc(ex * s, 0.58f * s, s * 0.03f, {1, 1, 1, 1});
}

void paint_stripes(Canvas& c, Rgba colour)
{
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x)
            if ((x / 8) % 2 == 0 && y < 0.72f * c.size) c.blend(x, y, colour, 0.85f);
}

void paint_spots(Canvas& c, Rgba colour)
{
    for (int i = 0; i < 24; ++i)
        c.disc(hash01(i, 1, 31) * c.size, hash01(i, 2, 31) * 0.7f * c.size, 3 + 5 * hash01(i, 3, 31), colour);
}

void paint_helm(Canvas& c, Rgba colour)
{
    for (int y = int(0.62f * c.size); y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float shine = 0.8f + 0.2f * std::sin(x * 0.2f);
            c.set(x, y, {colour.r * shine, colour.g * shine, colour.b * shine, 1});
        }
}

struct HeadLook {
    void (*paint)(Canvas& c, Rgba colour);
    Rgba colour;
};

constexpr HeadLook kLooks[kScriptHeadLooks] = {
    {paint_mask, {0.1f, 0.25f, 0.8f, 1}},     // head1: a blue mask
    {paint_stripes, {0.8f, 0.1f, 0.1f, 1}},   // head2: red war paint
    {paint_spots, {0.1f, 0.6f, 0.2f, 1}},     // head3: green spots
    {paint_helm, {0.85f, 0.7f, 0.2f, 1}},     // head4: a golden helm
};

}  // namespace

int write_script_textures(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Canvas plain(128);
    paint_head(plain);
    if (write_canvas(folder + "/head.tga", plain, 3) != 0) return 1;
    for (int i = 0; i < kScriptHeadLooks; ++i) {
        Canvas c(128);
        paint_head(c);
        kLooks[i].paint(c, kLooks[i].colour);
        if (write_canvas(folder + "/head" + std::to_string(i + 1) + ".tga", c, 3) != 0) return 1;
    }
    return 0;
}
