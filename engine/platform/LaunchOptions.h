#pragma once
// The program's command line, parsed once at start and readable by the application
// (the fixed random seed, the data and asset folders, the headless switches).
#include <cstdint>
#include <string>
#include <utility>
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
    bool gallery = false;           // --gallery: the engine feature pages
    int windowWidth = 0, windowHeight = 0;  // --window WxH (desktop)
    int levelsFirst = 0, levelsLast = 0;    // --levels FIRST-LAST: print generated levels and exit
    bool json = false;                      // --json: machine-readable output for --levels
    // --set KEY=VALUE (repeatable): overrides a game setting of the settings file, in order.
    std::vector<std::pair<std::string, std::string>> settings;

    // Parses argv. On a bad argument returns false and sets `error`.
    static bool parse(int argc, const char* const argv[], LaunchOptions& out, std::string& error);
    static const char* usage();

    // The options of this process (set by the program entry).
    static const LaunchOptions& current();
    static void setCurrent(const LaunchOptions& options);
};

// Strict number parsing shared by the command line and scripts: the whole text must be a number.
bool parseFloatStrict(const std::string& text, float& out);
bool parseIntStrict(const std::string& text, long long& out);

}  // namespace engine
