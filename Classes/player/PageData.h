#pragma once
// The player record: everything the game remembers about the player, one fixed record of 1148
// bytes kept under the key "data" of the engine's key-value store (as Base64, through the
// framework's data records). PageData is its process-wide owner: made and loaded on first use,
// saved by whoever changes it (save()), and once more by an exit hook, which also releases it.
// It installs its boss-level table for the level generator, and takes the store's price texts.
//
// A stored record of any other length (or text that is not exactly a record's Base64, such as a
// record followed by other characters) gives a fresh record and a warning, and so does a record
// missing from a store that lost its earlier contents (an emptied or damaged file); out-of-range fields of a record of the right length are put back in range one by
// one (logged), so that a damaged byte never costs the player their progress. Main thread only.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "ZuStore.h"
#include "engine/base/Ref.h"
#include "level/csBossTable.h"

// The record as stored (little-endian; times are signed seconds since 1970).
struct pdata_type {
    static constexpr int propCount = 6;
    static constexpr int levelCount = 200;
    static constexpr int bossCount = 40;
    static constexpr int productCount = 4;
    static constexpr int priceSize = 100;

    int32_t lastDayCheck;                // when the daily check last ran
    int32_t lifeStart;                   // when the running life refill began; 0 = none runs
    uint8_t lives;                       // may exceed maxLives
    uint8_t maxLives;                    // the refill's target
    uint8_t soundOn;                     // 1 = sound and music on
    uint8_t reserved11;
    int32_t pendingProduct;              // 1..4: the gold product being bought
    char prices[productCount][priceSize];  // zero-terminated price texts
    uint8_t reserved416[400];
    int32_t gold;                        // never negative
    int32_t props[propCount];            // uses left of each prop
    uint8_t propUnlocked[propCount];     // 1 = unlocked
    uint8_t reserved850;                 // always 0 when saved
    uint8_t reserved851;
    int32_t levelReached;                // the next level to beat; all below are open
    uint8_t stars[levelCount];           // best stars 0..3 of each level
    uint8_t bossLevels[bossCount];       // the level of each boss
    uint8_t bossPictures[bossCount];     // a permutation of 0..39: each boss's picture
    int32_t mapX;                        // the level map's saved scroll position
    int32_t mapY;
    uint8_t firstGameDone;               // 1 once the first level has been started
    uint8_t reserved1145[3];
};

class PageData : public ZuIAPDelegate, public engine::Ref {
public:
    static constexpr int recordSize = 1148;
    static constexpr const char* key = "data";
    static constexpr int startLives = 6;
    static constexpr int startGold = 100;
    // The store number of the app, used in product identifiers until the app sets its own.
    static constexpr int defaultStoreNumber = 1;

    // The singleton, made and loaded on first use.
    static PageData* shareInstance();
    // The record as bytes and as fields; callers write fields and then call save().
    static uint8_t* shareData();
    static pdata_type* shareDatac();
    // Clears byte 850, stores the record under "data" and flushes the store. A store that does
    // not take it is asked again (kSaveAttempts in all); when it still refuses, the failure is
    // logged, false returned, and the record stays pending: the next save() or the exit hook
    // writes it again. True once the store holds it.
    static bool save();
    static constexpr int kSaveAttempts = 3;
    // True while the store has not taken the last change (a failed save not yet made good).
    static bool savePending();
    // Whether an instance exists (without making one).
    static bool exists();

    // Reads the stored record (a fresh one when there is none or it is damaged), installs the
    // boss table and asks the store for the price texts (once the framework is initialised).
    void load();
    // A fresh record: 6 lives of 6, 100 gold, sound on, default prices, a new boss placement.
    void reset();

    // The boss-level table filled from the record when it was loaded (the generator reads it).
    const csBossTable& bossTable() const { return bossTable_; }

    // Store answer: the price text of one of the four products (cut to 99 characters), saved.
    void iapcb_product_info(std::string id, std::string title, std::string price,
                            std::set<std::string> ids) override;

    // Product n (1..4): "%04d_%02d" of the store number and n.
    static std::string productId(int n);
    static std::set<std::string> productIds();
    static void setStoreNumber(int number);
    static int storeNumber();

    // Exit hook: saves and releases the instance (the next shareInstance() loads again).
    static void onExit(void*);

private:
    PageData();
    ~PageData() override;
    // Puts out-of-range fields back in range; true when something had to change.
    bool repair();
    void installBossTable();

    pdata_type fields_;
    csBossTable bossTable_;
};

static_assert(sizeof(pdata_type) == PageData::recordSize, "the player record is 1148 bytes");
static_assert(offsetof(pdata_type, prices) == 16, "prices at 16");
static_assert(offsetof(pdata_type, gold) == 816, "gold at 816");
static_assert(offsetof(pdata_type, props) == 820, "props at 820");
static_assert(offsetof(pdata_type, propUnlocked) == 844, "prop unlocked at 844");
static_assert(offsetof(pdata_type, levelReached) == 852, "level reached at 852");
static_assert(offsetof(pdata_type, stars) == 856, "stars at 856");
static_assert(offsetof(pdata_type, bossLevels) == 1056, "boss levels at 1056");
static_assert(offsetof(pdata_type, bossPictures) == 1096, "boss pictures at 1096");
static_assert(offsetof(pdata_type, mapX) == 1136, "map scroll at 1136");
static_assert(offsetof(pdata_type, firstGameDone) == 1144, "first game done at 1144");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the player record is stored in the machine's byte order, which must be little-endian"
#endif
