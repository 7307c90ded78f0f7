#pragma once
// Small helpers shared by the action implementations: argument checks that log with the
// "action" tag, and interpolation that lands exactly on its end value at t = 1.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

class FiniteTimeAction;

namespace actiondetail {

constexpr const char* kTag = "action";

// A duration must be a finite number of seconds, zero or more.
inline bool checkDuration(float duration, const char* who) {
    if (std::isfinite(duration) && duration >= 0) return true;
    ENGINE_LOGE(kTag, "%s: bad duration %g", who, static_cast<double>(duration));
    return false;
}

inline bool checkNotNull(const void* p, const char* who, const char* what) {
    if (p) return true;
    ENGINE_LOGE(kTag, "%s: null %s", who, what);
    return false;
}

// Children of a container: at least one, none null, none endless (RepeatForever).
bool checkChildren(const std::vector<FiniteTimeAction*>& actions, const char* who);

// a + (b - a) * t, but exactly b at t = 1 (a + (b - a) need not round back to b).
inline float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

// Rounds to the nearest byte value, clamping to 0..255.
inline uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}

// new + init + autorelease, or null (the init has logged why) with the object freed.
template <class T, class Init>
T* make(Init&& init) {
    T* a = new T();
    if (!init(a)) {
        a->release();
        return nullptr;
    }
    a->autorelease();
    return a;
}

}  // namespace actiondetail
}  // namespace engine
