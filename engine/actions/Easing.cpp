/*
 * Computes easing curves as pure functions that share no state. The exponential, elastic and
 * bounce in-out curves are assembled from their own in and out functions at half scale, while the
 * power, sine and back ones use direct formulas.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine {
namespace easing {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// The end points are returned as given so that every curve meets 0 and 1 exactly.
bool isEnd(float t) { return t == 0.0f || t == 1.0f; }

float bounceTime(float t) {
    // Four parabolas of equal steepness (7.5625 is 2.75 squared), each lifted so that it reaches 1
    // where the next begins. For example t = 0.5 falls in the second arc and gives 0.765625.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float linear(float t) { return t; }

float in(float t, float rate) { return isEnd(t) ? t : std::pow(t, rate); }
float out(float t, float rate) { return isEnd(t) ? t : 1 - std::pow(1 - t, rate); }
float inOut(float t, float rate) {
    if (isEnd(t)) return t;
    // Doubling t gives each half a full unit of progress: at rate 2, 0.25 maps to 0.125 and 0.75
    // to 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

float sineIn(float t) { return isEnd(t) ? t : 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return isEnd(t) ? t : std::sin(t * kPi / 2); }
float sineInOut(float t) { return isEnd(t) ? t : -0.5f * (std::cos(kPi * t) - 1); }

// 2^(10 t) scaled so that it starts at 0 instead of 2^-10.
float exponentialIn(float t) { return isEnd(t) ? t : (std::exp2(10 * t) - 1) / 1023.0f; }
float exponentialOut(float t) { return isEnd(t) ? t : 1 - exponentialIn(1 - t); }
float exponentialInOut(float t) {
    if (isEnd(t)) return t;
    // Both halves meet at 0.5, because the out curve returns exactly 0 for an input of 0.
    return t < 0.5f ? 0.5f * exponentialIn(2 * t) : 0.5f + 0.5f * exponentialOut(2 * t - 1);
}

float backIn(float t) { return isEnd(t) ? t : t * t * ((kBack + 1) * t - kBack); }
float backOut(float t) {
    if (isEnd(t)) return t;
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
    if (isEnd(t)) return t;
    const float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    // Shifts the second half to -1..0, where the mirrored polynomial starts at 0.5 and settles at
    // 1.
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float elasticIn(float t, float period) {
    if (isEnd(t)) return t;
    // A quarter-period shift puts the sine at -1 when t reaches 1, so the negated product arrives
    // at 1 just as the growing 2^(10 t) factor does. A zero period would divide by zero.
    float s = period / 4;
    t -= 1;
    return -std::exp2(10 * t) * std::sin((t - s) * kPi * 2 / period);
}
float elasticOut(float t, float period) { return isEnd(t) ? t : 1 - elasticIn(1 - t, period); }
float elasticInOut(float t, float period) {
    if (isEnd(t)) return t;
    return t < 0.5f ? 0.5f * elasticIn(2 * t, period) : 0.5f + 0.5f * elasticOut(2 * t - 1, period);
}

float bounceOut(float t) { return isEnd(t) ? t : bounceTime(t); }
// Uses bounceTime() directly, as isEnd() has already dealt with both end points.
float bounceIn(float t) { return isEnd(t) ? t : 1 - bounceTime(1 - t); }
float bounceInOut(float t) {
    if (isEnd(t)) return t;
    return t < 0.5f ? 0.5f * bounceIn(2 * t) : 0.5f + 0.5f * bounceOut(2 * t - 1);
}

}  // namespace easing
}  // namespace engine
