#pragma once
// The small arithmetic on the player record that every screen uses: lives and their refill
// (one life every 300 s up to max lives, also for the time the game was not running), gold,
// props, and the daily check with its bonus. All of it acts on PageData's record; operations on
// lives and gold save at once, those on props leave saving to the caller.
//
// Limits: spending more than there is leaves 0; adding saturates (lives at 255, gold and prop
// uses at 2147483647), so no count wraps or turns negative. Bad prop indexes are ignored.
// Times come from the framework's clock (zu_now); a clock set backwards restarts a running
// refill from the new time (no life is granted, the refill never stalls) and gives no daily
// bonus. Main thread only.
#include <cstdint>

class shop_lg {
public:
    static constexpr int lifePeriod = 300;      // seconds per life
    static constexpr int maxLivesBought = 9;    // max lives after max_lives()
    static constexpr int maxLivesValue = 255;   // lives are one byte
    static constexpr int32_t maxCount = 2147483647;  // gold and prop uses
    static constexpr int dailyGold = 100;
    static constexpr int dailyGoldInARow = 150;  // when the last check was the day before
    static constexpr int propRefill = 3;         // unlocked props are raised to this each day
    // A clock going back by up to this much (more than any change of time zone) keeps the later
    // check time, so one day cannot pay twice; further back, the earlier time is taken to have
    // been wrong and the new one is kept, so the bonus is not held up for long.
    static constexpr int dayCheckHold = 48 * 3600;

    static int livesNum();
    static unsigned goldsNum();
    // Uses left of prop i (0..5); 0 for any other i.
    static int PropsNum(int i);
    static bool isPropUnlocked(int i);

    static void add_lives(unsigned n);
    static void sub_lives(unsigned n);
    static void add_golds(unsigned n);
    static void sub_golds(unsigned n);
    static void add_props(int i, unsigned n);
    static void sub_props(int i, unsigned n);
    // Unlocks prop i with 3 uses; an unlocked prop is left as it is.
    static void ulock_props(int i);
    // Raises max lives to 9.
    static void max_lives();

    // Advances the life refill. Returns 0 when no refill runs (lives at max), else the seconds
    // the current refill has run (0..299); 300 when a refill has just started.
    static unsigned upLives();
    // The daily check: on the first call of a new calendar day (local time) lives are raised to
    // max lives, unlocked props with 2 uses or fewer to 3, and 100 gold given (150 when the last
    // check was the day before). True when the bonus was given. Always saves.
    static bool isnew_day();

    // The current time in whole seconds as the record keeps it (at least 1, at most 2^31 - 1).
    static int32_t now_sec();
};
