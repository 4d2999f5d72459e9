#pragma once
// The one-line report of the graphics capabilities ("STAT_GRF ...") that the GLSL path's start-up
// queues in "data/stats.dat" for the game server. Formatting is pure; only the two calls without
// arguments read the GL renderer string and the options.
#include <string>

// Tokens appended after the head, in this order, where they apply.
inline constexpr const char* kCapNoGl20 = ",NOOGL20";
inline constexpr const char* kCapNoRaytracer = ",NORAYTRACER";
inline constexpr const char* kCapNoArb = ",NOGLARB";
inline constexpr const char* kCapNoArbFragment = ",NOGLARBFS";
inline constexpr const char* kCapNoArbVertex = ",NOGLARBVS";
inline constexpr const char* kCapNoShader = ",NOSHADER";   // not stored
inline constexpr const char* kCapFail = ",FAIL\n";
inline constexpr const char* kCapSuccess = ",SUCCESS\n";
inline constexpr const char* kCapabilityFile = "data/stats.dat";

// "STAT_GRF 0;ZK3.9-beta5,<renderer>,WIN32,REF<r>,FLD<f>,SFT<s>" with each digit 1 for any non-zero value.
std::string capability_line_head(const char* renderer, int reflection, int fluid, int softshadow);

// The line being assembled by the start-up.
extern std::string capability_line;
// Empties the line and writes its head from GL_RENDERER and the options reflection, fluid, softshadow.
void begin_capability_line();
// Appends line to the file unless a line of the file (newline included) equals it already. 0 when the
// line is there afterwards, 1 when the file could not be written (silently: it is an outbox).
int store_capability_line(const std::string& line, const char* path = kCapabilityFile);
int store_capability_line();

// Whether the renderer string names a card whose targets need power-of-two sizes ("ati" or "radeon"
// in any letter case).
bool renderer_wants_pow2_targets(const char* renderer);
