/*
 * Counts live Ref objects and passes autoreleased ones to the current pool.
 */
#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
std::atomic<int64_t> g_live{0};
}

Ref::Ref() { g_live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void Ref::misused(const char* message) { ::engine::assertFailed("refCount_ > 0", message, __FILE__, __LINE__); }

// The reference count does not change here; the pool calls release when it is drained.
Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

int64_t Ref::liveCount() { return g_live.load(std::memory_order_relaxed); }

}  // namespace engine
