/*
 * Loads, repairs, saves and releases the single player record, and connects it to the level
 * generator and the store's prices. The first shareInstance() makes the instance, registers the
 * exit hook and runs load(), which takes the stored bytes or a fresh record, installs the boss
 * table and asks for prices. Callers change fields through shareDatac() and then call save(). A
 * failed save leaves the record in memory with g_savePending set, and a later save() writes it.
 */
#include "player/PageData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ZuData.h"
#include "ZuExitHooks.h"
#include "ZuInit.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "level/csGD.h"
#include "player/shop_lg.h"

namespace {

constexpr const char* kTag = "player";
constexpr const char* kDefaultPrices[pdata_type::productCount] = {"$0.99", "$1.99", "$4.99", "$9.99"};

PageData* g_instance = nullptr;
bool g_savePending = false;
int g_storeNumber = PageData::defaultStoreNumber;

// Whether the 40 boss slots are a placement the map and the generator can use: levels in range,
// pictures a permutation of 0..39.
bool bossPlacementValid(const pdata_type& r) {
    // Forty pictures, all below 40 and none seen twice, must be a permutation, so no separate
    // check for missing ones is needed.
    bool seen[pdata_type::bossCount] = {};
    for (int k = 0; k < pdata_type::bossCount; ++k) {
        if (r.bossLevels[k] >= pdata_type::levelCount) return false;
        uint8_t p = r.bossPictures[k];
        if (p >= pdata_type::bossCount || seen[p]) return false;
        seen[p] = true;
    }
    return true;
}

}  // namespace

PageData::PageData() { std::memset(&fields_, 0, sizeof fields_); }

PageData::~PageData() {
    // The table is a member of this object, so the generator must let go of it before it is
    // destroyed. A source installed by someone else is left in place.
    if (csGD::bossSource() == &bossTable_) csGD::setBossSource(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

PageData* PageData::shareInstance() {
    if (!g_instance) {
        // Assigned before load() runs, because load() may call save(), which comes back through
        // shareInstance(); with g_instance still null that would make another instance.
        g_instance = new PageData();
        zu_atexit(&PageData::onExit, nullptr);
        g_instance->load();
    }
    return g_instance;
}

bool PageData::exists() { return g_instance != nullptr; }

uint8_t* PageData::shareData() { return reinterpret_cast<uint8_t*>(&shareInstance()->fields_); }

pdata_type* PageData::shareDatac() { return &shareInstance()->fields_; }

void PageData::onExit(void*) {
    if (!g_instance) return;
    // Must come before g_instance is cleared: save() reaches the record through shareInstance()
    // and would otherwise load a new instance and write that one.
    save();
    PageData* p = g_instance;
    g_instance = nullptr;
    p->release();
}

bool PageData::save() {
    pdata_type* r = shareDatac();
    r->reserved850 = 0;
    for (int attempt = 1; attempt <= kSaveAttempts; ++attempt) {
        if (zu_data_save(key, r, recordSize)) {
            if (g_savePending) ENGINE_LOGI(kTag, "the player record is saved again");
            g_savePending = false;
            // Committed already; the flush only folds the journal back into the file.
            if (!engine::UserDefault::getInstance()->flush()) ENGINE_LOGW(kTag, "the player record could not be flushed");
            return true;
        }
    }
    // Only a flag is kept, not a copy of the record, so the next save() writes the fields as they
    // are by then.
    g_savePending = true;
    ENGINE_LOGE(kTag, "the player record could not be saved (%d attempts): it is kept and saved again at the next "
                "change or at exit",
                kSaveAttempts);
    return false;
}

bool PageData::savePending() { return g_savePending; }

void PageData::load() {
    // One byte more than the record: a longer one then reads as "does not fit" (0).
    std::vector<uint8_t> buffer(recordSize + 1);
    int got = zu_data_load(key, buffer.data(), static_cast<int>(buffer.size()));
    if (got == recordSize) {
        std::memcpy(&fields_, buffer.data(), recordSize);
        if (repair()) save();
    } else {
        // These branches differ only in the message; each ends in a fresh record that is saved at
        // once. A positive count here is a shorter record, while 0 with the key present is one
        // that is too long or unreadable.
        if (got > 0) {
            ENGINE_LOGW(kTag, "the stored player record has %d bytes, not %d: starting a fresh one", got, recordSize);
        } else if (engine::UserDefault::getInstance()->hasKey(key)) {
            ENGINE_LOGW(kTag, "the stored player record cannot be read (too long or not Base64): starting a fresh one");
        } else if (engine::UserDefault::getInstance()->getStore()->lostEarlierValues()) {
            ENGINE_LOGW(kTag, "the store lost its earlier contents and the player record with them: starting a fresh one");
        } else {
            ENGINE_LOGI(kTag, "no player record yet: starting a fresh one");
        }
        reset();
        save();
    }
    // Comes after repair() or reset(), since either may have replaced the boss levels the table is
    // filled from.
    installBossTable();

    if (s_zu_init_called) {
        zu_iap_getinfo(productIds(), this);
    } else {
        ENGINE_LOGI(kTag, "the framework is not started yet: the default prices stay until the next run");
    }
}

void PageData::reset() {
    std::memset(&fields_, 0, sizeof fields_);
    for (int i = 0; i < pdata_type::productCount; ++i) {
        std::snprintf(fields_.prices[i], pdata_type::priceSize, "%s", kDefaultPrices[i]);
    }
    fields_.soundOn = 1;
    fields_.maxLives = startLives;
    fields_.lives = startLives;
    fields_.gold = startGold;
    fields_.lastDayCheck = shop_lg::now_sec();
    csBossTable::makeSlots(fields_.bossLevels, fields_.bossPictures);
}

bool PageData::repair() {
    pdata_type& r = fields_;
    std::vector<const char*> fixed;
    // Notes the field's name when the value is bad and hands the condition back, so one line both
    // reports and guards each correction.
    auto fix = [&fixed](bool bad, const char* what) {
        if (bad) fixed.push_back(what);
        return bad;
    };
    if (fix(r.lifeStart < 0, "life timer")) r.lifeStart = 0;
    if (fix(r.maxLives == 0, "max lives")) r.maxLives = startLives;
    if (fix(r.soundOn > 1, "sound")) r.soundOn = 1;
    // 0 is valid too and means that no purchase is pending.
    if (fix(r.pendingProduct < 0 || r.pendingProduct > pdata_type::productCount, "pending product")) {
        r.pendingProduct = 0;
    }
    for (int i = 0; i < pdata_type::productCount; ++i) {
        // Without a terminator in its 100 bytes the text would be read past its slot; ending it at
        // the last byte keeps the first 99 characters.
        if (fix(std::memchr(r.prices[i], 0, pdata_type::priceSize) == nullptr, "price text")) {
            r.prices[i][pdata_type::priceSize - 1] = 0;
        }
    }
    if (fix(r.gold < 0, "gold")) r.gold = 0;
    for (int i = 0; i < pdata_type::propCount; ++i) {
        if (fix(r.props[i] < 0, "prop uses")) r.props[i] = 0;
        if (fix(r.propUnlocked[i] > 1, "prop unlocked")) r.propUnlocked[i] = 1;
    }
    if (fix(r.levelReached < 0, "level reached")) r.levelReached = 0;
    if (fix(r.levelReached > pdata_type::levelCount, "level reached")) r.levelReached = pdata_type::levelCount;
    for (int l = 0; l < pdata_type::levelCount; ++l) {
        if (fix(r.stars[l] > 3, "stars")) r.stars[l] = 3;
    }
    // One bad entry replaces the whole placement, levels and pictures together, so the pictures
    // are again a permutation.
    if (fix(!bossPlacementValid(r), "boss placement")) {
        csBossTable::makeSlots(r.bossLevels, r.bossPictures);
    }
    if (fix(r.firstGameDone > 1, "first game")) r.firstGameDone = 1;
    if (fixed.empty()) return false;
    std::string list;
    for (const char* f : fixed) {
        // Names each kind of field once: five bad star entries give a single "stars".
        if (list.find(f) != std::string::npos) continue;
        if (!list.empty()) list += ", ";
        list += f;
    }
    ENGINE_LOGW(kTag, "the stored player record had fields out of range, put back in range: %s", list.c_str());
    return true;
}

void PageData::installBossTable() {
    bossTable_.fill(fields_.bossLevels);
    csGD::setBossSource(&bossTable_);
}

void PageData::iapcb_product_info(std::string id, std::string, std::string price, std::set<std::string>) {
    for (int n = 1; n <= pdata_type::productCount; ++n) {
        if (id != productId(n)) continue;
        char* slot = fields_.prices[n - 1];
        size_t len = std::min(price.size(), static_cast<size_t>(pdata_type::priceSize - 1));
        std::memcpy(slot, price.data(), len);
        // Zeroing the rest of the slot ends the text and removes what a longer earlier price left
        // behind. A 5-character price is followed by 95 zero bytes.
        std::memset(slot + len, 0, pdata_type::priceSize - len);
        break;
    }
    // save() writes the shared instance's record, so an answer reaching an object that is no
    // longer shared must not trigger it.
    if (g_instance == this) save();
}

std::string PageData::productId(int n) {
    char buf[32];
    // Store number 1 and product 3 give "0001_03".
    std::snprintf(buf, sizeof buf, "%04d_%02d", g_storeNumber, n);
    return buf;
}

std::set<std::string> PageData::productIds() {
    std::set<std::string> ids;
    for (int n = 1; n <= pdata_type::productCount; ++n) ids.insert(productId(n));
    return ids;
}

// load() builds the identifiers for its price query from this number, so it has to be set before
// the first shareInstance() to count for that query.
void PageData::setStoreNumber(int number) { g_storeNumber = number; }

int PageData::storeNumber() { return g_storeNumber; }
