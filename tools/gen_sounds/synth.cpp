/*
 * Builds sounds by summing layers into a mono Buffer, then stores the result as 16-bit PCM. The
 * add_ functions add to the samples already there, so layers can overlap, and those sharing a
 * Noise also depend on call order, since each draw moves its state on. A mix may pass 1 while it
 * grows; normalise, called after the last layer, scales it to the wanted peak before write_wav
 * clamps and rounds it.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Truncates to a whole sample: 0.005 s gives 110. Negative times become 0 because casting them to
// an unsigned type is undefined.
std::size_t index_of(double seconds)
{
    return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * kRate);
}

// 5 ms attack so that nothing clicks at the start of a tone.
double attack(double t)
{
    return t < 0.005 ? t / 0.005 : 1.0;
}

// Writes the low byte first whatever the host's byte order: 22050 is 0x5622, so four bytes come
// out as 22 56 00 00.
void put_le(std::FILE* f, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
}

}  // namespace

// Xorshift maps zero to itself, so the state must start nonzero or each draw would return -1.
float Noise::next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float Svf::step(float in, float cutoff_hz, float q)
{
    // Run twice per sample with the cutoff held below 6 kHz: the filter stays stable for every q used here.
    const float f = 2.0f * std::sin(static_cast<float>(3.141592653589793 * std::min(cutoff_hz, 6000.0f) / (2 * kRate)));
    // With q at 0 the damping of 1.4, close to the square root of 2, leaves the low-pass without a
    // marked resonant peak.
    const float damp = q > 0 ? 1.0f / q : 1.4f;
    for (int pass = 0; pass < 2; ++pass) {
        const float high = in - low - damp * band;
        band += f * high;
        low += f * band;
    }
    return low;
}

void add_tone(Buffer& b, double start, double length, double f0, double f1, double amp, double decay,
              double harmonics)
{
    const std::size_t first = index_of(start);
    // A layer running past the buffer is cut at its end; the buffer never grows.
    const std::size_t last = std::min(b.samples.size(), index_of(start + length));
    double phase = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        // Equal times give equal pitch ratios: 700 to 70 Hz passes about 221 Hz halfway. Both
        // frequencies must be nonzero and of the same sign.
        const double freq = f0 * std::pow(f1 / f0, t / length);
        // Summing the phase sample by sample keeps the wave continuous while the frequency
        // changes.
        phase += kTwoPi * freq / kRate;
        double v = std::sin(phase) + harmonics * 0.5 * std::sin(2 * phase) + harmonics * 0.25 * std::sin(3 * phase);
        const double tail = std::min(1.0, (start + length - (start + t)) / 0.01);  // fade the last 10 ms
        b.samples[i] += static_cast<float>(amp * v * attack(t) * std::exp(-decay * t) * tail);
    }
}

void add_noise(Buffer& b, Noise& n, double start, double length, double c0, double c1, double q,
               double amp, double decay)
{
    const std::size_t first = index_of(start);
    const std::size_t last = std::min(b.samples.size(), index_of(start + length));
    // Each burst gets its own filter starting at rest, so no ringing carries over from an earlier
    // layer.
    Svf filter;
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double cutoff = c0 * std::pow(c1 / c0, t / length);
        filter.step(n.next(), static_cast<float>(cutoff), static_cast<float>(q));
        const double v = q > 0 ? filter.band : filter.low;
        const double tail = std::min(1.0, (length - t) / 0.01);
        b.samples[i] += static_cast<float>(amp * v * attack(t) * std::exp(-decay * t) * tail);
    }
}

void add_voice(Buffer& b, Noise& n, double start, double length, double pitch0, double pitch1,
               const double formants[3], double amp)
{
    const std::size_t first = index_of(start);
    const std::size_t last = std::min(b.samples.size(), index_of(start + length));
    Svf f[3];
    constexpr double gains[3] = {1.0, 0.6, 0.3};
    double phase = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double u = t / length;
        // Draws twice per sample, here for 1% pitch jitter and below for breath; changing that
        // shifts all later noise from n.
        const double pitch = pitch0 * std::pow(pitch1 / pitch0, u) * (1.0 + 0.01 * n.next());
        phase += pitch / kRate;
        if (phase >= 1) phase -= 1;
        // Glottal-like pulse: a fast rise and a slower fall, plus breath noise.
        const double source = (phase < 0.1 ? phase / 0.1 : 1.0 - (phase - 0.1) / 0.9) - 0.5 + 0.15 * n.next();
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            f[k].step(static_cast<float>(source), static_cast<float>(formants[k]), 8.0f);
            v += gains[k] * f[k].band;
        }
        // Peaks near u = 0.36 and is practically zero from u = 0.71 onwards.
        const double envelope = std::sin(3.141592653589793 * std::min(1.0, u * 1.4)) * (u < 0.7 ? 1.0 : (1.0 - u) / 0.3);
        b.samples[i] += static_cast<float>(amp * v * std::max(0.0, envelope));
    }
}

void add_strike(Buffer& b, double start, const double* partials, int count, double base, double amp,
                double decay)
{
    for (int k = 0; k < count; ++k) {
        const double f = base * partials[k];
        // Partials ring to the buffer's end, higher ones quieter and shorter: k = 2 gets amp / 2.2
        // and twice the decay.
        add_tone(b, start, static_cast<double>(b.samples.size()) / kRate - start, f, f, amp / (1 + k * 0.6),
                 decay * (1 + 0.5 * k));
    }
}

void normalise(Buffer& b, double peak)
{
    float largest = 0;
    for (float s : b.samples) largest = std::max(largest, std::fabs(s));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (largest <= 0) return;
    const float scale = static_cast<float>(peak / largest);
    for (float& s : b.samples) s *= scale;
}

int write_wav(const std::string& path, const Buffer& b)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "write_wav: cannot open %s for writing\n", path.c_str());
        return 1;
    }
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(b.samples.size() * 2);
    std::fputs("RIFF", f);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    put_le(f, 36 + data_bytes, 4);
    std::fputs("WAVEfmt ", f);
    put_le(f, 16, 4);
    put_le(f, 1, 2);  // PCM
    put_le(f, 1, 2);  // mono
    put_le(f, kRate, 4);
    put_le(f, kRate * 2, 4);
    put_le(f, 2, 2);
    put_le(f, 16, 2);
    std::fputs("data", f);
    put_le(f, data_bytes, 4);
    for (float s : b.samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        // Going through int16_t keeps the two's complement pattern, so -1 is stored as FF FF.
        put_le(f, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
    }
    // Read before fclose, which ends the stream's life; fclose itself can fail while flushing
    // buffered samples.
    const int failed = std::ferror(f);
    if (std::fclose(f) != 0 || failed) {
        std::fprintf(stderr, "write_wav: error writing %s\n", path.c_str());
        return 1;
    }
    return 0;
}
