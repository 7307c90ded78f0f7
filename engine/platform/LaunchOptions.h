#pragma once
// The engine's part of the command line: how the loop runs (window or headless, frames, script,
// tree, renderer, window size), the fixed seed and the data and asset folders. Parsed once at
// start; every argument that is not the engine's is handed back untouched, in order, for the
// program above the engine to read.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    int frames = 0;                 // headless: run at least this many frames
    bool hasSeed = false;
    uint64_t seed = 0;              // --seed: fixes the random seed
    std::string dataDir;            // --data-dir: where the key-value store lives
    std::string assetsDir;          // --assets: the resource root
    std::string scriptPath;         // --script
    std::string treePath;           // --tree: scene tree written after the last frame
    std::string render = "null";    // --render null|offscreen
    int windowWidth = 0, windowHeight = 0;  // --window WxH (desktop)
    std::string programName = "engine";     // argv[0] without its folder: the prefix of messages

    // Takes the engine's switches (and their values) out of argv[1..]; every other argument goes
    // to `rest`, in order. On a bad value of an engine switch returns false and sets `error`
    // (the switch and what is wrong); `rest` is then incomplete.
    static bool parse(int argc, const char* const argv[], LaunchOptions& out, std::vector<std::string>& rest,
                      std::string& error);
    // The engine's switches, one usage block (no program name).
    static const char* usage();

    // The options of this process (set by the program entry; engine code reads them).
    static const LaunchOptions& current();
    static void setCurrent(const LaunchOptions& options);
};

// Strict number parsing shared by the command line and scripts: the whole text must be a number.
bool parseFloatStrict(const std::string& text, float& out);
bool parseIntStrict(const std::string& text, long long& out);

}  // namespace engine
