#pragma once
// The particle library's random numbers, all from the C library's shared rand() so that a seeded
// srand() repeats a run. The divisor is RAND_MAX (2147483647 with glibc), never a 15-bit constant:
// with the wrong divisor the fractions leave [0, 1] and the rejection loops below never end.

namespace PAPI {

// rand() / RAND_MAX, in [0, 1].
float pRandomFraction();
// rand() * 2 / RAND_MAX - 1, in [-1, 1].
float pRandomSigned();
// A standard normal number by the polar method (two signed values drawn until 0 < s <= 1).
float pNormalRandom();

}  // namespace PAPI
