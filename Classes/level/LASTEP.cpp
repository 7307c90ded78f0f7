/*
 * Keeps the move history in two forms: the byte record that is stored, and a table of 32-bit
 * entries that is handed out. shareTstep makes the table by registering the exit hook, loading the
 * bytes and widening them. deleteTstep goes the other way, so a change made in the table reaches
 * the store only through it. Everything shares one History object, whose loaded flag makes load do
 * its work once until deleteTstep or endRun clears it.
 */
#include "level/LASTEP.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "lastep";
constexpr int kKinds = 5;
constexpr int kSubKinds = 16;
constexpr int kLevels = 200;
constexpr uint8_t kNoValue = 255;

struct History {
    uint8_t bytes[LASTEP::recordSize] = {};
    bool loaded = false;
    std::unique_ptr<uint32_t[]> entries;
    csStepStore* store = nullptr;
    csStepStore* hookedStore = nullptr;  // the store the exit hook was registered with
    bool warnedNoStore = false;
};

History& history() {
    static History h;
    return h;
}

// The factors are 16 * 200 and 200, so the last cell, (4, 15, 199), is 12800 + 3000 + 199 = 15999.
int index(int kind, int sub, int level) { return kind * 3200 + sub * 200 + level; }

}  // namespace

// ---- csMemoryStepStore ----

bool csMemoryStepStore::load(const char* k, std::vector<uint8_t>& out) {
    auto it = records.find(k);
    if (it == records.end()) return false;
    out = it->second;
    return true;
}

bool csMemoryStepStore::save(const char* k, const uint8_t* data, size_t size) {
    if (refuseSaves) return false;
    records[k].assign(data, data + size);
    ++saves;
    return true;
}

bool csMemoryStepStore::resource(const char* name, std::vector<uint8_t>& out) {
    auto it = files.find(name);
    if (it == files.end()) return false;
    out = it->second;
    return true;
}

void csMemoryStepStore::atExit(std::function<void()> hook) { exitHooks.push_back(std::move(hook)); }

// The list is emptied before the hooks run, so a hook that registers another neither disturbs this
// loop nor gets it run now.
void csMemoryStepStore::runExitHooks() {
    std::vector<std::function<void()>> hooks;
    hooks.swap(exitHooks);
    for (auto& h : hooks) h();
}

// ---- LASTEP ----

void LASTEP::setStore(csStepStore* s) { history().store = s; }

csStepStore* LASTEP::store() {
    History& h = history();
    if (!h.store) {
        // Static and outside History, so records saved here survive deleteTstep and endRun.
        static csMemoryStepStore fallback;
        if (!h.warnedNoStore) {
            ENGINE_LOGW(kTag, "no store installed: the move history is kept for this run only");
            h.warnedNoStore = true;
        }
        return &fallback;
    }
    return h.store;
}

uint8_t* LASTEP::record() { return history().bytes; }

void LASTEP::load() {
    History& h = history();
    if (h.loaded) return;
    h.loaded = true;

    std::vector<uint8_t> data;
    csStepStore* s = store();
    if (s->load(key, data)) {
        if (data.size() == static_cast<size_t>(recordSize)) {
            std::memcpy(h.bytes, data.data(), recordSize);
            return;
        }
        ENGINE_LOGW(kTag, "stored move history has %zu bytes, not %d: made afresh", data.size(), recordSize);
    }

    std::vector<uint8_t> shipped;
    bool haveFile = s->resource(shippedFile, shipped);
    if (haveFile && shipped.size() != static_cast<size_t>(recordSize)) {
        ENGINE_LOGW(kTag, "%s has %zu bytes, not %d: ignored", shippedFile, shipped.size(), recordSize);
        haveFile = false;
    }
    for (int k = 0; k < kKinds; ++k) {
        for (int l = 0; l < kLevels; ++l) {
            // Early levels get up to 1.7 times the measured value; the last about 1.0 times.
            double factor = 1.7 - 0.7 * l / 200.0;
            uint8_t formula = static_cast<uint8_t>(static_cast<int>(0.5 * l + 10));
            for (int sub = 0; sub < kSubKinds; ++sub) {
                int i = index(k, sub, l);
                if (haveFile) {
                    unsigned v = static_cast<unsigned>(shipped[i] * factor);
                    // Clamped while still wide: at level 0 a shipped 200 grows to about 340, which
                    // a byte cannot hold, and becomes 250; a 3 becomes 10.
                    h.bytes[i] = static_cast<uint8_t>(std::min(250u, std::max(10u, v)));
                } else {
                    h.bytes[i] = formula;
                }
            }
        }
    }
    save();
}

void LASTEP::save() {
    if (!store()->save(key, history().bytes, recordSize)) {
        ENGINE_LOGW(kTag, "the move history could not be saved");
    }
}

// Replacing the whole state frees the table without saving it; pointers from shareTstep dangle
// afterwards.
void LASTEP::endRun() { history() = History(); }

void LASTEP::rset() {
    uint8_t* b = history().bytes;
    // Across sub-kinds: a level's sub-kinds stay within 2.5 times the smallest known value, and
    // values below 10 (none yet) take it.
    for (int k = 0; k < kKinds; ++k) {
        for (int l = 0; l < kLevels; ++l) {
            int m = kNoValue;
            for (int sub = 0; sub < kSubKinds; ++sub) {
                int v = b[index(k, sub, l)];
                if (v > 5 && v < m) m = v;
            }
            // No sub-kind has a usable value at this level, so there is nothing to spread.
            if (m >= 250) continue;
            int cap = static_cast<int>(m * 2.5);
            for (int sub = 0; sub < kSubKinds; ++sub) {
                uint8_t& v = b[index(k, sub, l)];
                // With m = 20 the cap is 50, and a 255 is lowered to it too. The limit on m keeps
                // the cap within a byte: 99 gives 247.
                if (m < 100 && v > cap) v = static_cast<uint8_t>(cap);
                if (v < 10) v = static_cast<uint8_t>(m);
            }
        }
    }
    // Along each sub-kind's row of levels, left to right, in place.
    for (int k = 0; k < kKinds; ++k) {
        for (int sub = 0; sub < kSubKinds; ++sub) {
            uint8_t* row = b + index(k, sub, 0);
            int a = row[1];
            if (a < 50 && std::abs(row[0] - a) > 2) row[0] = static_cast<uint8_t>(a);
            int l = 1;
            while (l <= 198) {
                int v = row[l], p = row[l - 1], q = row[l + 1];
                if (v > 250) {
                    row[l] = kNoValue;
                    l += 1;
                } else if (p > 250) {
                    l += 2;
                } else if (q > 250) {
                    // The next level has no value: this one stays as it is, and the walk resumes
                    // beyond the gap, leaving the levels between untouched.
                    l += 4;
                } else {
                    if (v != 0 && p != 0 && q != 0) {
                        // p has already been smoothed in this pass, q has not. Neighbours 20 and
                        // 20 around 40 give 6 + 28 + 0.5, stored as 34.
                        row[l] = static_cast<uint8_t>(static_cast<int>((p + q) * 0.15 + v * 0.7 + 0.5));
                    }
                    l += 1;
                }
            }
            int c = row[198];
            if (c < 200 && std::abs(row[199] - c) > 2) row[199] = static_cast<uint8_t>(c);
        }
    }
}

uint32_t* shareTstep() {
    History& h = history();
    if (!h.entries) {
        h.entries.reset(new uint32_t[LASTEP::recordSize]);
        csStepStore* s = LASTEP::store();
        if (h.hookedStore != s) {
            // The hook looks the table up when it runs instead of capturing the pointer, so a
            // table already released shows as null and deleteTstep ignores it.
            s->atExit([] { deleteTstep(history().entries.get()); });
            h.hookedStore = s;
        }
        LASTEP::load();
        for (int i = 0; i < LASTEP::recordSize; ++i) h.entries[i] = h.bytes[i];
    }
    return h.entries.get();
}

void deleteTstep(uint32_t* p) {
    History& h = history();
    if (!p || p != h.entries.get()) return;
    for (int i = 0; i < LASTEP::recordSize; ++i) {
        // The mask drops the flag bits, which are not stored. A value of 0 comes back as 10, and
        // 251 to 4095 as 255.
        uint32_t v = p[i] & 0xFFFu;
        h.bytes[i] = v > 250 ? kNoValue : static_cast<uint8_t>(std::max<uint32_t>(v, 10));
    }
    LASTEP::rset();
    LASTEP::save();
    // The table is freed only after the bytes are saved; p is invalid from here on.
    h.entries.reset();
    // The next use is a new run: load again from the store.
    h.loaded = false;
    // Forgetting the store makes the next shareTstep register a hook again, since a hook runs only
    // once.
    h.hookedStore = nullptr;
}
