#pragma once

// The game's random numbers, all drawn from the one process-wide 48-bit generator of the C
// library (drand48 family), seeded once at launch.
namespace ww {

// Seeds the generator (the launch seeds it with the time in seconds, or with --seed).
void seedRandom(long seed);
// The generator's 48-bit state, read without drawing (battle digests compare it between runs).
unsigned long long getRandomState();
// Puts the generator back to a state read with getRandomState().
void setRandomState(unsigned long long state);

// A random integer modulo n (n > 0; 0 when n <= 0).
int rand(int n);
// a when a == b, else a + (random integer modulo (b - a)): b is never reached.
int rand(int a, int b);
// A random 31-bit integer times 2^-31: uniform in [0, 1).
float frand();
// a + frand() * (b - a).
float frand(float a, float b);

constexpr double getSecondsPerHour() {
    return 3600;
}
constexpr double getSecondsPerDay() {
    return 86400;
}

}  // namespace ww
