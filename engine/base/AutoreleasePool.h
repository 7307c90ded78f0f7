#pragma once
// Deferred releases: objects handed to a pool are released when it is drained.
// There is a stack of pools; the director drains the bottom one once per frame.
// A scoped pool (tests, loaders) can be pushed with AutoreleasePool::Scope.
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();  // drains
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    // Releases every queued object once. Objects queued while draining are kept for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    // The innermost pool; the frame pool is created on first use.
    static AutoreleasePool& current();
    // The pool the director drains each frame.
    static AutoreleasePool& framePool();

    // Pushes a pool for the lifetime of the scope.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    private:
        AutoreleasePool* pool_;
    };

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace engine
