/*
 * Turns rand() into fractions, signed values and normal numbers, dividing as double because an
 * integer division would lose the fraction.
 */
#include "particles/papi_random.h"

#include <cmath>
#include <cstdlib>

namespace PAPI {

namespace {
double fraction_d() { return static_cast<double>(std::rand()) / static_cast<double>(RAND_MAX); }
double signed_d() { return fraction_d() * 2.0 - 1.0; }
}  // namespace

float pRandomFraction() { return static_cast<float>(fraction_d()); }

float pRandomSigned() { return static_cast<float>(signed_d()); }

float pNormalRandom()
{
    double u, s;
    do {
        u = signed_d();
        const double v = signed_d();
        s = u * u + v * v;
    } while (s <= 0.0 || s > 1.0);
    // For u = v = 0.5, s is 0.5 and the result about 0.83. Excluding s = 0 keeps the logarithm and
    // the division finite.
    return static_cast<float>(u * std::sqrt(-2.0 * std::log(s) / s));
}

}  // namespace PAPI
