#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A tiny offline synthesiser: tones, noise and resonant filters mixed into one mono buffer.

inline constexpr int kRate = 22050;

struct Noise {
    std::uint32_t state;
    float next();  // uniform in [-1, 1)
};

struct Buffer {
    std::vector<float> samples;
    explicit Buffer(double seconds) : samples(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
};

// Resonant two-pole band-pass (state-variable form); low-pass output also available.
struct Svf {
    float low = 0, band = 0;
    float step(float in, float cutoff_hz, float q);
};

// Tone gliding from f0 to f1 (exponential glide), exponential decay `decay` per second, soft attack.
void add_tone(Buffer& b, double start, double length, double f0, double f1, double amp, double decay,
              double harmonics = 0.0);
// Filtered noise burst; cutoff glides from c0 to c1; band-pass when q > 0, else low-pass.
void add_noise(Buffer& b, Noise& n, double start, double length, double c0, double c1, double q,
               double amp, double decay);
// Voiced vowel: pulse source with jitter through three formants.
void add_voice(Buffer& b, Noise& n, double start, double length, double pitch0, double pitch1,
               const double formants[3], double amp);
// Inharmonic struck partials (bell, metal).
void add_strike(Buffer& b, double start, const double* partials, int count, double base, double amp,
                double decay);

void normalise(Buffer& b, double peak);
int write_wav(const std::string& path, const Buffer& b);
