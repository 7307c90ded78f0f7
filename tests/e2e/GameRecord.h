#pragma once
// The player record as a run of the game leaves it in its data folder, read and changed from
// outside the program the way an end-to-end test needs: the 1148-byte record under the key
// "data" of the folder's store, Base64-encoded. Also a reader for the status bar's counts in
// a scene tree written by the headless driver.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/io/SqliteKeyValueStore.h"
#include "engine/io/formats/Base64.h"

namespace e2e {

struct GameRecord {
    static constexpr size_t kSize = 1148;
    std::string bytes;  // empty when the folder holds no record

    // Field offsets in the record.
    static constexpr size_t kLastDayCheck = 0, kLifeStart = 4, kLives = 8, kMaxLives = 9, kPending = 12,
                            kGold = 816, kPropCounts = 820, kPropUnlocked = 844, kReached = 852,
                            kStars = 856, kMapX = 1136, kMapY = 1140, kFirstGameDone = 1144;

    bool ok() const { return bytes.size() == kSize; }
    int32_t i32(size_t at) const {
        int32_t v = 0;
        if (ok()) std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    void setI32(size_t at, int32_t v) {
        if (ok()) std::memcpy(&bytes[at], &v, 4);
    }
    int u8(size_t at) const { return ok() ? static_cast<uint8_t>(bytes[at]) : -1; }
    void setU8(size_t at, int v) {
        if (ok()) bytes[at] = static_cast<char>(v);
    }

    int lives() const { return u8(kLives); }
    int maxLives() const { return u8(kMaxLives); }
    int32_t gold() const { return i32(kGold); }
    int32_t propUses(int prop) const { return i32(kPropCounts + 4 * static_cast<size_t>(prop)); }
    bool propUnlocked(int prop) const { return u8(kPropUnlocked + static_cast<size_t>(prop)) == 1; }

    static std::string storeFile(const std::string& dataDir) { return dataDir + "/userdefault.sqlite3"; }

    static GameRecord load(const std::string& dataDir) {
        GameRecord r;
        auto store = engine::SqliteKeyValueStore::open(storeFile(dataDir));
        if (!store) return r;
        std::string decoded;
        if (engine::Base64::decode(store->get("data").value_or(""), decoded).ok()) {
            r.bytes = decoded;
        }
        return r;
    }
    bool save(const std::string& dataDir) const {
        auto store = engine::SqliteKeyValueStore::open(storeFile(dataDir));
        return store && ok() && store->set("data", engine::Base64::encode(bytes)) && store->flush();
    }
};

// The text of the status bar's lives (z 500) or gold (z 501) count in a scene tree; "" when
// the tree has no status bar.
inline std::string barCount(const std::string& tree, int z) {
    size_t bar = tree.find("\"class\": \"shop_lg\"");
    if (bar == std::string::npos) return "";
    size_t label = tree.find("\"z\": " + std::to_string(z) + ",", bar);
    if (label == std::string::npos) return "";
    size_t text = tree.find("\"text\": \"", label);
    if (text == std::string::npos) return "";
    text += 9;
    return tree.substr(text, tree.find('"', text) - text);
}
inline std::string barLives(const std::string& tree) { return barCount(tree, 500); }
inline std::string barGold(const std::string& tree) { return barCount(tree, 501); }

}  // namespace e2e
