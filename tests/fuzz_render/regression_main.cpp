// Runs a fuzz target without libFuzzer: over every file of its corpus folder, then over a few thousand
// deterministic mutations (bit flips, byte changes, cuts and copies) of the built-in seeds and the corpus.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "render/random_generator.h"
#include "render/tga_write.h"

// Supplied by the fuzz target linked with this main, so the runner knows nothing of the format
// under test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Four component counts, each encoded with the last flag off and on, give eight images; the look
// text makes nine seeds. A target gets both kinds, whichever one it reads.
std::vector<Bytes> builtin_seeds()
{
    std::vector<Bytes> seeds;
    for (int components : {1, 2, 3, 4}) {
        Bytes pixels(8 * 8 * static_cast<std::size_t>(components));
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 5 == 0 ? 7 : i);
        seeds.push_back(tga_encode(8, 8, components, pixels.data(), false));
        seeds.push_back(tga_encode(8, 8, components, pixels.data(), true));
    }
    const char* look = "background_color 0.5 0.5 0.5\nsun_light_dir 0 3 4\n# note\nsky_on 0\nmsg_server 1 0 0\n";
    seeds.emplace_back(look, look + std::char_traits<char>::length(look));
    return seeds;
}

Bytes mutate(const Bytes& seed, RandomGenerator& rng)
{
    Bytes b = seed;
    // For a draw in [0, 1) this gives 1 to 4 edits, which add up on the same buffer.
    const int edits = 1 + static_cast<int>(rng.next() * 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = b.empty() ? 0 : static_cast<std::size_t>(rng.next() * b.size());
        switch (static_cast<int>(rng.next() * 4)) {
        case 0: if (!b.empty()) b[at] ^= static_cast<uint8_t>(1u << static_cast<int>(rng.next() * 8)); break;
        case 1: if (!b.empty()) b[at] = static_cast<uint8_t>(rng.next() * 256); break;
        // A cut at 0 empties the buffer. Later edits then get at = 0 and must test for empty
        // before they index.
        case 2: b.resize(at); break;
        default: if (!b.empty()) b.insert(b.begin() + static_cast<long>(at), b.begin(), b.begin() + static_cast<long>(at)); break;
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Bytes> seeds = builtin_seeds();
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::is_directory(argv[i])) continue;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const Bytes& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    // Fixed arguments repeat the same draws on each run. Which seed meets which draw also depends
    // on the order and number of the seeds.
    RandomGenerator rng(1802, 9373);
    int runs = 0;
    // With no corpus folder, 9 seeds over 400 rounds make 3600 mutations. Each starts from the
    // untouched seed, so edits do not pile up between rounds.
    for (int round = 0; round < 400; ++round)
        for (const Bytes& s : seeds) {
            const Bytes m = mutate(s, rng);
            LLVMFuzzerTestOneInput(m.data(), m.size());
            ++runs;
        }
    // Reached only if no call ended the process: a target reports a failure by aborting, not by
    // its return value.
    std::printf("%zu seeds, %d mutations\n", seeds.size(), runs);
    return 0;
}
