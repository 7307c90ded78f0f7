#pragma once
// The move history between runs: one byte per (kind 0..4, sub-kind 0..15, level 0..199),
// index kind * 3200 + subKind * 200 + level; 10..250 a move value, 255 no value. In memory it
// is the table of 16000 32-bit entries of shareTstep() (value in bits 0..11; the level
// description owns the meaning of the flag bits above).
//
// The bytes live under the key "lastep" of a csStepStore, which the game installs at start-up
// (the framework's key-value store); without one the history is kept in memory for this run
// only, with a warning. The first run makes the record from the shipped "lastep.dat" or, when
// that file is missing or not 16000 bytes, from a formula, and saves it at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What the history needs of storage: the stored record, saving it (with a flush), the shipped
// file, and a hook run at program exit.
class csStepStore {
public:
    virtual ~csStepStore() = default;
    // The record under `key`; false when there is none. A record of any length may come back.
    virtual bool load(const char* key, std::vector<uint8_t>& out) = 0;
    // Stores and flushes; false when the store refused.
    virtual bool save(const char* key, const uint8_t* data, size_t size) = 0;
    // A shipped file from the resources; false when it is missing.
    virtual bool resource(const char* name, std::vector<uint8_t>& out) = 0;
    // Runs `hook` once at program exit.
    virtual void atExit(std::function<void()> hook) = 0;
};

// A store in memory: for tests, and for a run without the framework's store.
class csMemoryStepStore : public csStepStore {
public:
    bool load(const char* key, std::vector<uint8_t>& out) override;
    bool save(const char* key, const uint8_t* data, size_t size) override;
    bool resource(const char* name, std::vector<uint8_t>& out) override;
    void atExit(std::function<void()> hook) override;
    // Runs the exit hooks registered so far (once each), as program exit would.
    void runExitHooks();

    std::map<std::string, std::vector<uint8_t>> records;  // the key-value store
    std::map<std::string, std::vector<uint8_t>> files;    // the shipped resources
    int saves = 0;
    bool refuseSaves = false;
    std::vector<std::function<void()>> exitHooks;
};

class LASTEP {
public:
    static constexpr int recordSize = 16000;
    static constexpr const char* key = "lastep";
    static constexpr const char* shippedFile = "lastep.dat";

    // Installs the store (not owned; it must outlive the history's use, or be replaced).
    static void setStore(csStepStore* store);
    static csStepStore* store();

    // Fills the byte record, once per process (again after deleteTstep, as after a restart).
    static void load();
    // Stores the byte record under "lastep" and flushes.
    static void save();
    // Smooths the byte record across sub-kinds and along each sub-kind's row of levels.
    static void rset();
    static void sini() {}
    // The end of a run: forgets the record, the table and the installed store, so that the
    // next run loads afresh (the exit hook has saved the table by then).
    static void endRun();

    // The process-wide byte record (recordSize bytes).
    static uint8_t* record();
};

// The entry table (recordSize entries): on first use it is allocated, deleteTstep is registered
// as the store's exit hook, the record is loaded and each byte becomes an entry's value.
uint32_t* shareTstep();
// Exit hook: turns the entries back into bytes (values above 250 become 255, others at least
// 10), smooths, saves and releases the table. Does nothing for any pointer but the live table.
void deleteTstep(uint32_t* p);
