#include "player/shop_lg.h"

#include <algorithm>
#include <ctime>

#include "base/zu_rand.h"
#include "engine/base/Log.h"
#include "player/PageData.h"

namespace {

constexpr const char* kTag = "player";

pdata_type& rec() { return *PageData::shareDatac(); }

bool validProp(int i, const char* who) {
    if (i >= 0 && i < pdata_type::propCount) return true;
    ENGINE_LOGW(kTag, "%s: no prop %d", who, i);
    return false;
}

// a + n, saturating at limit (a is never above limit).
int64_t addCapped(int64_t a, uint64_t n, int64_t limit) {
    if (n >= static_cast<uint64_t>(limit - a)) return limit;
    return a + static_cast<int64_t>(n);
}

// a - n, or 0 when n is not below a.
int64_t subFloored(int64_t a, uint64_t n) {
    if (a <= 0 || n >= static_cast<uint64_t>(a)) return 0;
    return a - static_cast<int64_t>(n);
}

std::tm localDate(int32_t t) {
    std::time_t tt = t;
    std::tm out{};
    localtime_r(&tt, &out);
    return out;
}

}  // namespace

int32_t shop_lg::now_sec() {
    int64_t s = zu_now() / 1000000;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(s, 1), maxCount));
}

int shop_lg::livesNum() { return rec().lives; }

unsigned shop_lg::goldsNum() { return static_cast<unsigned>(std::max(rec().gold, 0)); }

int shop_lg::PropsNum(int i) {
    if (i < 0 || i >= pdata_type::propCount) return 0;
    return std::max(rec().props[i], 0);
}

bool shop_lg::isPropUnlocked(int i) {
    if (i < 0 || i >= pdata_type::propCount) return false;
    return rec().propUnlocked[i] != 0;
}

void shop_lg::add_lives(unsigned n) {
    pdata_type& r = rec();
    r.lives = static_cast<uint8_t>(addCapped(r.lives, n, maxLivesValue));
    if (r.lives >= r.maxLives) r.lifeStart = 0;
    PageData::save();
}

void shop_lg::sub_lives(unsigned n) {
    pdata_type& r = rec();
    r.lives = static_cast<uint8_t>(subFloored(r.lives, n));
    // The refill starts when a life is missing; spending one of the extra lives above max
    // starts nothing (else the refill would later count time when no life was missing).
    if (r.lifeStart == 0 && r.lives < r.maxLives) r.lifeStart = now_sec();
    PageData::save();
}

void shop_lg::add_golds(unsigned n) {
    pdata_type& r = rec();
    r.gold = static_cast<int32_t>(addCapped(std::max(r.gold, 0), n, maxCount));
    PageData::save();
}

void shop_lg::sub_golds(unsigned n) {
    pdata_type& r = rec();
    r.gold = static_cast<int32_t>(subFloored(r.gold, n));
    PageData::save();
}

void shop_lg::add_props(int i, unsigned n) {
    if (!validProp(i, "add_props")) return;
    int32_t& c = rec().props[i];
    c = static_cast<int32_t>(addCapped(std::max(c, 0), n, maxCount));
}

void shop_lg::sub_props(int i, unsigned n) {
    if (!validProp(i, "sub_props")) return;
    int32_t& c = rec().props[i];
    c = static_cast<int32_t>(subFloored(c, n));
}

void shop_lg::ulock_props(int i) {
    if (!validProp(i, "ulock_props")) return;
    pdata_type& r = rec();
    if (r.propUnlocked[i]) return;
    r.propUnlocked[i] = 1;
    r.props[i] = propRefill;
}

void shop_lg::max_lives() { rec().maxLives = maxLivesBought; }

unsigned shop_lg::upLives() {
    pdata_type& r = rec();
    if (r.lives >= r.maxLives) return 0;
    int64_t now = now_sec();
    if (r.lifeStart == 0 || r.lifeStart > now) {
        // No refill yet, or the clock went back: the refill starts over from now.
        r.lifeStart = static_cast<int32_t>(now);
        return lifePeriod;
    }
    // Each pass adds a life or ends, and lives stop at max lives, so this ends within 255 passes.
    while (r.lifeStart != 0) {
        int64_t start = r.lifeStart;
        if (start + (lifePeriod - 1) >= now) return static_cast<unsigned>(now - start);
        r.lifeStart = static_cast<int32_t>(start + lifePeriod);
        add_lives(1);
    }
    return 0;
}

bool shop_lg::isnew_day() {
    pdata_type& r = rec();
    int32_t last = r.lastDayCheck;
    int32_t now = now_sec();
    if (now < last) {
        // The clock went back: no bonus. A small step back keeps the later time, so the same day
        // cannot pay twice; a large one means the earlier time was wrong, and it is dropped.
        if (static_cast<int64_t>(last) - now > dayCheckHold) r.lastDayCheck = now;
        PageData::save();
        return false;
    }
    std::tm a = localDate(last), b = localDate(now);
    r.lastDayCheck = now;
    if (a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday) {
        PageData::save();
        return false;
    }
    if (r.lives < r.maxLives) {
        r.lives = r.maxLives;
        r.lifeStart = 0;
    }
    for (int i = 0; i < pdata_type::propCount; ++i) {
        if (r.propUnlocked[i] && r.props[i] <= propRefill - 1) r.props[i] = propRefill;
    }
    bool inARow = a.tm_year == b.tm_year &&
                  ((a.tm_mon == b.tm_mon && a.tm_mday + 1 == b.tm_mday) ||
                   (a.tm_mon + 1 == b.tm_mon && a.tm_mday > 25 && b.tm_mday == 1));
    r.gold = static_cast<int32_t>(addCapped(std::max(r.gold, 0), inARow ? dailyGoldInARow : dailyGold, maxCount));
    PageData::save();
    return true;
}
