#pragma once
// The universal random number generator of Marsaglia and Zaman (RANMAR as published by F. James):
// a lag-97/33 Fibonacci generator combined with an arithmetic sequence, on 24-bit fractions.

struct RandomGenerator {
    float u[98];  // u[1..97] as in the published algorithm; u[0] unused
    float c, cd, cm;
    int i97, j97;

    RandomGenerator();               // seeds 17985, 21338
    RandomGenerator(int ij, int kl); // 0 <= ij <= 31328, 0 <= kl <= 30081, else 1231, 7354
    float next();                    // in [0, 1), a multiple of 2^-24
};

extern RandomGenerator random_generator;  // the program's one instance
