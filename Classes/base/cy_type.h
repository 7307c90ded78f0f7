#pragma once
// The kind of a piece: type 0..7 (0 = no picture) and class 0..3. Classes 0 and 1 match.

struct cy_type {
    int type = 0;
    int flag = 0;

    constexpr cy_type() = default;
    constexpr cy_type(int type_, int flag_) : type(type_), flag(flag_) {}

    constexpr bool isCandy() const { return type != 0 && static_cast<unsigned>(flag) < 2u; }
    constexpr bool isFood() const { return flag == 2 && type >= 1 && type <= 5; }
    constexpr bool operator==(const cy_type& o) const { return type == o.type && flag == o.flag; }
    constexpr bool operator!=(const cy_type& o) const { return !(*this == o); }
};
