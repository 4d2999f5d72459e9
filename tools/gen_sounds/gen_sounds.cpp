// Writes the game's 48 sound effects as 16-bit mono WAV files into the folder given on the command line.
// Every sound is synthesised here from tones, filtered noise and formant voices; the seeds are fixed,
// so each build writes the same bytes.
#include "shell/base/sound_table.h"
#include "synth.h"

#include <cstdio>
#include <string>

namespace {

// Variant v (0-based) of each family makes the numbered files differ in size, pitch and strength.
using Maker = Buffer (*)(Noise& n, int v);

Buffer pain(Noise& n, int v)
{
    // Vowels "uh", "ah", "oh", "eh" in turn; louder, longer and higher as the injury grows.
    static constexpr double vowels[4][3] = {{600, 1000, 2400}, {750, 1200, 2600}, {500, 850, 2500}, {550, 1750, 2450}};
    const double length = 0.28 + 0.05 * v;
    Buffer b(length + 0.05);
    const double pitch = 150 + 14 * v;
    add_voice(b, n, 0.0, length, pitch * 1.25, pitch * 0.8, vowels[v % 4], 1.0);
    add_noise(b, n, 0.0, 0.06, 2500, 900, 0, 0.15, 30);  // a breath at the start
    normalise(b, 0.55 + 0.04 * v);
    return b;
}

Buffer head_hit(Noise& n, int v)
{
    Buffer b(0.35);
    add_tone(b, 0.0, 0.3, 180 - 30 * v, 70, 0.8, 14);
    add_noise(b, n, 0.0, 0.12, 5000, 1200, 0, 0.9 + 0.3 * v, 35 - 5 * v);
    add_noise(b, n, 0.0, 0.02, 7000, 4000, 3, 0.6, 120);  // the crack of bone
    normalise(b, 0.6 + 0.12 * v);
    return b;
}

Buffer body_hit(Noise& n, int v)
{
    Buffer b(0.22 + 0.05 * v);
    add_tone(b, 0.0, 0.2 + 0.05 * v, 130 - 12 * v, 55, 1.0, 18 - 2 * v);
    add_noise(b, n, 0.0, 0.1 + 0.02 * v, 3000 + 500 * v, 500, 0, 0.7, 40 - 4 * v);
    normalise(b, 0.45 + 0.1 * v);
    return b;
}

Buffer ground_impact(Noise& n, int v)
{
    // v: 0 hard1, 1 hard2, 2 soft1, 3 soft2, 4 mini1, 5 mini2
    const int weight = 2 - v / 2;  // 2 hard, 1 soft, 0 mini
    const double length = 0.12 + 0.12 * weight;
    Buffer b(length + 0.05);
    add_tone(b, 0.0, length, 75 + 10 * (v % 2), 38, 1.0, 12 - 2 * weight);
    add_noise(b, n, 0.0, length * 0.6, 900 + 600 * weight, 200, 0, 0.8, 25);
    normalise(b, 0.3 + 0.25 * weight);
    return b;
}

Buffer bone_break(Noise& n, int v)
{
    Buffer b(0.45);
    for (int k = 0; k < 4 + 3 * v; ++k) add_noise(b, n, 0.012 * k + 0.002 * (k % 3), 0.015, 6500, 2500, 4, 0.9, 150);
    add_tone(b, 0.0, 0.35, 110, 50, 0.7, 10);
    add_noise(b, n, 0.02, 0.3, 1800, 400, 0, 0.4, 12);
    normalise(b, 0.85);
    return b;
}

Buffer swoosh(Noise& n, int v)
{
    // v: 0 hand (high and short), 1 feet (lower and longer), 2 body
    const double length = 0.22 + 0.08 * v;
    Buffer b(length + 0.02);
    const double top = 2600 - 700 * v;
    add_noise(b, n, 0.0, length * 0.5, top * 0.35, top, 2.5, 1.0, 0);
    add_noise(b, n, length * 0.5, length * 0.5, top, top * 0.3, 2.5, 1.0, 8);
    normalise(b, 0.5);
    return b;
}

Buffer footstep(Noise& n, int)
{
    Buffer b(0.18);
    add_tone(b, 0.0, 0.12, 90, 50, 0.8, 30);
    add_noise(b, n, 0.01, 0.15, 1500, 600, 0, 0.6, 25);
    normalise(b, 0.4);
    return b;
}

Buffer click(Noise& n, int v)
{
    // v: 0 menu click, 1 button click, 2 joint hold
    static constexpr double pitches[3] = {1800, 1200, 420};
    Buffer b(0.06);
    add_tone(b, 0.0, 0.05, pitches[v], pitches[v] * 0.9, 0.8, 90);
    add_noise(b, n, 0.0, 0.008, 6000, 3000, 0, 0.4, 300);
    normalise(b, 0.4);
    return b;
}

Buffer select_player(Noise&, int)
{
    Buffer b(0.2);
    add_tone(b, 0.0, 0.08, 660, 660, 0.7, 20, 0.3);
    add_tone(b, 0.07, 0.12, 990, 990, 0.7, 18, 0.3);
    normalise(b, 0.4);
    return b;
}

Buffer fight_alert(Noise&, int)
{
    static constexpr double bell[5] = {1.0, 2.0, 2.76, 5.4, 8.93};
    Buffer b(1.2);
    add_strike(b, 0.0, bell, 5, 620, 1.0, 3.5);
    add_strike(b, 0.35, bell, 5, 620, 0.9, 3.5);
    normalise(b, 0.7);
    return b;
}

Buffer gameover(Noise&, int)
{
    Buffer b(1.3);
    static constexpr double notes[4] = {523.25, 440.0, 349.23, 261.63};
    for (int k = 0; k < 4; ++k) add_tone(b, 0.22 * k, k == 3 ? 0.6 : 0.24, notes[k], notes[k], 0.8, k == 3 ? 3 : 6, 0.6);
    normalise(b, 0.65);
    return b;
}

Buffer foul(Noise&, int)
{
    Buffer b(0.6);
    add_tone(b, 0.0, 0.55, 140, 135, 0.9, 1.5, 1.0);
    add_tone(b, 0.0, 0.55, 147, 142, 0.6, 1.5, 1.0);  // a beating second voice makes it a buzzer
    normalise(b, 0.6);
    return b;
}

Buffer splash(Noise& n, int v)
{
    // Wet noise spray plus a few bubbles; bigger splashes run longer with more bubbles.
    const double length = 0.15 + 0.05 * v;
    Buffer b(length + 0.1);
    add_noise(b, n, 0.0, length, 3500, 900, 1.5, 1.0, 12 - v);
    for (int k = 0; k < 2 + v; ++k) {
        const double at = 0.02 + (n.next() * 0.5 + 0.5) * length;
        const double f = 500 + 300 * (n.next() * 0.5 + 0.5);
        add_tone(b, at, 0.05, f, f * 1.8, 0.3, 40);
    }
    normalise(b, 0.3 + 0.06 * v);
    return b;
}

Buffer slowdown(Noise& n, int)
{
    Buffer b(1.0);
    add_tone(b, 0.0, 0.95, 700, 70, 0.8, 1.2, 0.8);
    add_noise(b, n, 0.0, 0.9, 2000, 150, 0, 0.3, 2);
    normalise(b, 0.6);
    return b;
}

Buffer weapon(Noise& n, int v)
{
    // v: 0 a hit on metal, 1 two blades clashing
    static constexpr double metal[6] = {1.0, 2.41, 3.87, 5.13, 6.92, 8.3};
    Buffer b(0.9);
    add_noise(b, n, 0.0, 0.03, 8000, 3000, 0, 1.0, 80);
    add_strike(b, 0.0, metal, 6, 520, 0.9, 6);
    if (v == 1) add_strike(b, 0.05, metal, 6, 610, 0.8, 7);
    normalise(b, 0.6);
    return b;
}

Buffer grading(Noise&, int)
{
    Buffer b(1.3);
    static constexpr double notes[4] = {261.63, 329.63, 392.0, 523.25};
    for (int k = 0; k < 4; ++k) add_tone(b, 0.15 * k, k == 3 ? 0.7 : 0.3, notes[k], notes[k], 0.7, k == 3 ? 3 : 5, 0.4);
    normalise(b, 0.65);
    return b;
}

Buffer neck_fracture(Noise& n, int)
{
    Buffer b(0.5);
    for (int k = 0; k < 9; ++k) add_noise(b, n, 0.018 * k, 0.02, 5000 - 300 * k, 1500, 3, 1.0 - 0.07 * k, 120);
    add_tone(b, 0.0, 0.4, 95, 45, 0.6, 8);
    normalise(b, 0.85);
    return b;
}

// Consecutive ids made by one family at variants first_variant, first_variant + 1, ...
struct SoundRow {
    int first_id;
    int count;
    Maker make;
    int first_variant;
};

constexpr SoundRow sound_rows[] = {
    {0, 8, pain, 0},           {8, 3, head_hit, 0},      {11, 5, body_hit, 0},     {16, 6, ground_impact, 0},
    {22, 1, bone_break, 0},    {23, 3, swoosh, 0},       {26, 1, footstep, 0},     {27, 1, click, 0},
    {28, 1, select_player, 0}, {29, 1, click, 2},        {30, 1, click, 1},        {31, 1, fight_alert, 0},
    {32, 1, gameover, 0},      {33, 1, foul, 0},         {34, 9, splash, 0},       {43, 1, slowdown, 0},
    {44, 2, weapon, 0},        {46, 1, grading, 0},      {47, 1, neck_fracture, 0},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gen_sounds: usage: gen_sounds <folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    int written[kSoundCount] = {};
    int failures = 0;
    for (const SoundRow& row : sound_rows) {
        for (int v = 0; v < row.count; ++v) {
            const int id = row.first_id + v;
            Noise noise{0x9E3779B9u ^ static_cast<unsigned>(id * 2654435761u)};
            failures += write_wav(folder + "/" + sound_file_names[id], row.make(noise, row.first_variant + v));
            written[id] = 1;
        }
    }
    for (int id = 0; id < kSoundCount; ++id) {
        if (!written[id]) {
            std::fprintf(stderr, "gen_sounds: no recipe for sound %d (%s)\n", id, sound_file_names[id]);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
