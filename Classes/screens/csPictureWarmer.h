#pragma once
// Decodes the pictures a coming screen needs on a worker thread while the current screen shows,
// then hands them to the engine's texture cache on the main thread (as soon as they are ready,
// when the screen polls, or when the coming screen opens), so that opening that screen
// does not stop to decode them (the level map's sheet alone takes tens of milliseconds). Purely
// a head start: a picture that cannot be read or decoded here is left to the normal loader,
// which reports it; a picture the cache already has is skipped. One batch at a time; the
// process's exit hooks wait for a running batch and drop what was not handed over.
#include <string>
#include <vector>

class csPictureWarmer {
public:
    // Starts decoding the resource pictures `files` (names as the sheets give them). Does nothing
    // while a batch is still running or for files already cached. Main thread.
    static void start(const std::vector<std::string>& files);
    // Waits for the running batch, if any, and puts its pictures into the texture cache. Main
    // thread; cheap when nothing runs.
    static void finish();
    // finish() once the batch is decoded, so that its pictures go to the renderer (and their
    // decoded copies are freed) while the current screen still shows; nothing while it runs.
    // Main thread.
    static void poll();
    // Whether a batch has been started and not yet finished.
    static bool busy();
};
