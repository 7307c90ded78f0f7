#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

namespace {
std::vector<AutoreleasePool*>& stack() {
    static std::vector<AutoreleasePool*> s;
    return s;
}
}  // namespace

AutoreleasePool::AutoreleasePool() = default;

AutoreleasePool::~AutoreleasePool() { drain(); }

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    if (draining_) return;
    draining_ = true;
    // Releasing may delete objects whose destructors autorelease others: those land in a
    // fresh vector and are released on the next drain.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
    // Keep the room for the next frame's objects when nothing new came in meanwhile.
    if (objects_.empty()) {
        batch.clear();
        objects_.swap(batch);
    }
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::framePool() {
    // Never destroyed: objects may still be autoreleased during static destruction.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

AutoreleasePool& AutoreleasePool::current() {
    auto& s = stack();
    return s.empty() ? framePool() : *s.back();
}

AutoreleasePool::Scope::Scope() : pool_(new AutoreleasePool()) { stack().push_back(pool_); }

AutoreleasePool::Scope::~Scope() {
    auto& s = stack();
    s.erase(std::remove(s.begin(), s.end(), pool_), s.end());
    delete pool_;
}

}  // namespace engine
