#pragma once
// One process-wide array holding each integer from B to E once, in shuffled order, reshuffled
// in place by the single random generator. getValue() returns the shared array: a caller that
// keeps the pointer sees the next shuffle too.
#include "base/zu_rand.h"

template <int B, int E>
class h_permutation {
public:
    static constexpr int count = E - B + 1;

    // The instance. On first use the array is filled in ascending order and shuffled `count` times.
    static h_permutation& share() {
        h_permutation& p = instance();
        if (!p.ready_) {
            for (int i = 0; i < count; ++i) p.a[i] = B + i;
            for (int i = 0; i < count; ++i) p.rerand();
            p.ready_ = true;
        }
        return p;
    }
    // Forgets the order: the next share() starts as at process start (for tests and replays).
    static void restart() { instance().ready_ = false; }

    // One draw per position, also when no swap happens.
    void rerand() {
        for (int i = 0; i < count; ++i) {
            int j = static_cast<int>(zu_rand() % static_cast<unsigned>(count));
            if (j != i) {
                int t = a[i];
                a[i] = a[j];
                a[j] = t;
            }
        }
    }
    // Shuffles once more and returns the shared array of `count` values.
    const int* getValue() {
        rerand();
        return a;
    }

    int a[count] = {};

private:
    h_permutation() = default;
    static h_permutation& instance() {
        static h_permutation p;
        return p;
    }
    bool ready_ = false;
};
