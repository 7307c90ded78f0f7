#pragma once
// v limited to the closed range between the smaller and the larger of a and b.

template <class T>
constexpr T h_clamp(T v, T a, T b) {
    T lo = a < b ? a : b;
    T hi = a < b ? b : a;
    return v < lo ? lo : (hi < v ? hi : v);
}
