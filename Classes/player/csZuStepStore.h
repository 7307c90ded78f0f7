#pragma once
// The move history's storage in the running game: records through the framework's data records
// (Base64 in the engine's key-value store, flushed after each save), the shipped file read from
// the resources, and the exit hook on the framework's exit-hook list (run when the director is
// torn down). csInstallStores() puts it in place; the application calls it once at launch,
// before the first level is generated.
#include "level/LASTEP.h"

class csZuStepStore : public csStepStore {
public:
    // Larger stored records are reported as present but empty (a record of the wrong size).
    static constexpr int maxRecord = 1 << 16;

    bool load(const char* key, std::vector<uint8_t>& out) override;
    // Asks the store up to saveAttempts times; false (logged) when it never took the record.
    bool save(const char* key, const uint8_t* data, size_t size) override;
    static constexpr int saveAttempts = 3;
    bool resource(const char* name, std::vector<uint8_t>& out) override;
    void atExit(std::function<void()> hook) override;

    // The process-wide instance.
    static csZuStepStore* shared();
};

// Installs the game's stores: the move history's csZuStepStore. The player record installs its
// own boss table when PageData::shareInstance() first runs.
void csInstallStores();
