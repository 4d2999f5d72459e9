/*
 * Expands two integer seeds into a table of 97 fractions, then draws each number from two lagged
 * table entries and a second running sequence, changing both as it goes.
 */
#include "render/random_generator.h"

RandomGenerator random_generator;

RandomGenerator::RandomGenerator() : RandomGenerator(17985, 21338) {}

RandomGenerator::RandomGenerator(int ij, int kl)
{
    // One bad seed replaces both.
    if (ij < 0 || ij > 31328 || kl < 0 || kl > 30081) {
        ij = 1231;
        kl = 7354;
    }
    int i = (ij / 177) % 177 + 2;
    int j = ij % 177 + 2;
    int k = (kl / 169) % 178 + 1;
    int l = kl % 169;
    u[0] = 0.0f;
    for (int n = 1; n <= 97; ++n) {
        float s = 0.0f;
        float t = 0.5f;
        // Each pass settles one binary digit, so s stays below 1.
        for (int bit = 0; bit < 24; ++bit) {
            int m = ((i * j) % 179 * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            if ((l * m) % 64 >= 32) s += t;
            t *= 0.5f;
        }
        u[n] = s;
    }
    c = 362436.0f / 16777216.0f;
    cd = 7654321.0f / 16777216.0f;
    cm = 16777213.0f / 16777216.0f;
    i97 = 97;
    j97 = 33;
}

float RandomGenerator::next()
{
    float uni = u[i97] - u[j97];
    if (uni < 0.0f) uni += 1.0f;
    u[i97] = uni;
    // The indices step down together and wrap from 1 to 97, staying 64 apart modulo 97.
    if (--i97 == 0) i97 = 97;
    if (--j97 == 0) j97 = 97;
    c -= cd;
    if (c < 0.0f) c += cm;
    uni -= c;
    if (uni < 0.0f) uni += 1.0f;
    return uni;
}
