#pragma once
// The end of a run: one call that ends every process-wide service of the engine in a fixed
// order, after the layers above have had their say. Afterwards each service starts afresh at
// its next getInstance(), so a second run in the same process (the simulator, the tests) begins
// as clean as the first.
#include <functional>

namespace engine {

// Adds a step that shutdown() runs before it ends any service (the framework runs its exit
// hooks here, which save the player's records). Steps run in the order added, each once.
void addShutdownStep(std::function<void()> step);

// In this order: the steps above; audio; HTTP (transfers aborted, the worker thread joined);
// the director (scenes, scheduler, actions, touch and key dispatch); the key-value store
// (flushed and closed, so that SQLite folds its -wal and -shm files into the database); the
// sprite-frame and texture caches; file utilities; the particle systems' seed order; the
// message box's back end and list; the URL opener. Main thread; not from inside a frame. Calling it again does nothing new.
void shutdown();

}  // namespace engine
