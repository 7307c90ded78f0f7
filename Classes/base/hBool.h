#pragma once
// A one-byte boolean with a chosen default, for flag tables kept in rings.

template <bool Default>
struct hBool {
    bool v = Default;

    constexpr hBool() = default;
    constexpr hBool(bool b) : v(b) {}
    constexpr operator bool() const { return v; }
};
