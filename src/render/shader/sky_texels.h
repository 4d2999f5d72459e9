#pragma once
// The sky and sun pictures of the GLSL path, computed on the CPU from the world look. A direction
// (x, y, z) of the upper half sphere maps to the texture coordinate (x, y) (1 - z) 0.5 + 0.5; the dome
// mesh and the ray-traced background use the same projection.
//
// Texels are 32-bit words 0xAARRGGBB (blue in the low byte). The four sky colours of the look
// (sky, sun, sunbeam, polar light) hold blue, green, red in that order, so their first component lands
// in the low byte; the background colour is red, green, blue and enters reversed. Sky texels are
// stored halved (the dome is drawn with colour 2.0), so sky values up to 2.0 survive.
#include <cstdint>

struct WorldLook;

constexpr int kSkyTextureSize = 256;
constexpr int kSunTextureSize = 128;

// red + 256 green + 65,536 blue, each channel taken at most 1 (a channel that is not a number as 1,
// a negative one as 0), times 255, truncated.
std::uint32_t pack_rgb(float r, float g, float b);

// A computed sky value stored halved: value 0.5 clamped to 0..1, times 255, truncated (not a number: 0).
unsigned halved_channel(float value);

// The sky direction of texel column i, row j (0..255): the unit vector whose projection lands on the
// texel's point, found by 16 bisection steps on the elevation. The centre texel (the zenith, where the
// projection gives no horizontal direction) is (0, 0, 1).
void sky_texel_direction(int i, int j, float d[3]);

// One sky texel (alpha 0) under the look.
std::uint32_t sky_texel(const WorldLook& look, int i, int j);
// All 256 x 256 texels, row j at out[j * 256].
void build_sky_pixels(const WorldLook& look, std::uint32_t* out);

// Alpha of the sun sprite at texel offset (dx, dy) from its centre (-64..63): a disc of radius 51.2
// texels, fading out by radius 64.
int sun_alpha(int dx, int dy);
// All 128 x 128 sun texels: the sun colour with the disc's alpha.
void build_sun_pixels(const WorldLook& look, std::uint32_t* out);
