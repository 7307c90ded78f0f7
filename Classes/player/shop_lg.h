#pragma once
// shop_lg is two things. As a layer it is the status bar: a lives button with the lives count at
// the top left and a gold button with the gold count at the top right, added to the running
// scene above everything else (create()); it keeps the life refill running, rolls the gold count
// to its new value and opens the more-lives page of the prop shop or the gold shop. The scene
// owns the bar; shop_lg::oncep names the one shown and is cleared when it goes.
//
// Its static members are the small arithmetic on the player record that every screen uses: lives and their refill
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

#include "engine/scene/Layer.h"

class ZuLabelBMFont;
class ZuMenu;

// The screen's aspect class, set by the status bar from the position area's height / width:
// 1 (4:3), 2 (16:9), 3 (5:3), 4 (about 3:2), else 0. Other screens adjust their layout by it.
struct SceneType {
    static int value;
    // The class of a height / width ratio.
    static int of(float ratio);
};

class shop_lg : public engine::Layer {
public:
    // ----- the status bar -----
    static constexpr int zOrder = 4223;
    static constexpr int livesTag = 410;
    static constexpr int goldTag = 411;
    static constexpr int buttonPriority = -128;
    static constexpr int refillEveryFrames = 64;   // frames between two life refill checks
    static constexpr int64_t tapGapMicros = 500000;  // taps closer than this are dropped

    // The bar shown, or null.
    static shop_lg* oncep;
    // The y of the gold button (the board lines its pause button up with it).
    static float menuPy;

    // Replaces the bar: the old one leaves its parent; with a running scene a new one is added
    // to it at z 4223 and returned, else null.
    static shop_lg* create();
    // The bar on the running scene, made when there is none (the argument is not used).
    static shop_lg* new_priority(int);
    // The pop-in of every shop button: a short random wait, a bounce, then the idle breathing.
    static void menu_action(ZuMenu* button);
    // "max+N" above max lives, else the count.
    static void livesText(char* out, unsigned size, int lives, int maxLives);
    // The next value the gold count shows on its way from `shown` to `gold`.
    static unsigned rollGold(unsigned shown, unsigned gold);

    const char* className() const override { return "shop_lg"; }
    bool init() override;
    void call_menu(ZuMenu* button);
    void upNum(float dt);

    ZuMenu* livesButton() const { return lives_; }
    ZuMenu* goldButton() const { return gold_; }
    ZuLabelBMFont* livesLabel() const { return livesLabel_; }
    ZuLabelBMFont* goldLabel() const { return goldLabel_; }
    // Forgets the last acted-on tap (tests; a fresh start).
    static void resetTapClock();

    // ----- the record operations -----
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

protected:
    shop_lg() = default;
    ~shop_lg() override;

private:
    void showLives(int lives);
    void showGold(unsigned gold);

    ZuMenu* lives_ = nullptr;  // children
    ZuMenu* gold_ = nullptr;
    ZuLabelBMFont* livesLabel_ = nullptr;
    ZuLabelBMFont* goldLabel_ = nullptr;
    int livesShown_ = 0;
    unsigned goldShown_ = 0;
    unsigned frames_ = 0;
};
