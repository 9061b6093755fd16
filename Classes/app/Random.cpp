/*
 * Wraps the C library's 48-bit generator for seeding, drawing, and saving or restoring its state.
 * All draws advance the same shared state, so the order of calls decides the values that each
 * caller gets.
 */
#include "app/Random.h"

#include <cstdlib>

namespace ww {

void seedRandom(long seed) {
    srand48(seed);
}

unsigned long long getRandomState() {
    unsigned short probe[3] = {0, 0, 0};
    // seed48 can only hand out the old state while installing a new one, so a dummy goes in first
    // and the old state is put back. The words are copied because the returned pointer refers to a
    // library buffer that the second call overwrites.
    unsigned short* state = seed48(probe);
    unsigned short saved[3] = {state[0], state[1], state[2]};
    seed48(saved);
    return static_cast<unsigned long long>(saved[0]) | (static_cast<unsigned long long>(saved[1]) << 16) |
           (static_cast<unsigned long long>(saved[2]) << 32);
}

void setRandomState(unsigned long long state) {
    unsigned short words[3] = {static_cast<unsigned short>(state & 0xffff),
                               static_cast<unsigned short>((state >> 16) & 0xffff),
                               static_cast<unsigned short>((state >> 32) & 0xffff)};
    seed48(words);
}

int rand(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(lrand48() % n);
}

int rand(int a, int b) {
    if (a == b) return a;
    // For rand(3, 7) the span is 4 and the remainder 0 to 3, giving 3 to 6.
    long span = static_cast<long>(b) - a;
    long r = lrand48() % span;  // negative span keeps the C remainder's sign, as specified
    return static_cast<int>(a + r);
}

float frand() {
    float value = static_cast<float>(static_cast<double>(lrand48()) * (1.0 / 2147483648.0));
    // Rounding to float can reach 1.0 for the largest draws; keep the range half-open.
    return value < 1.0f ? value : 0.99999994f;
}

float frand(float a, float b) {
    return a + frand() * (b - a);
}

}  // namespace ww
