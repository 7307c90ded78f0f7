#pragma once
// Intrusive reference counting shared by every engine object.
// A new Ref starts with one reference owned by its creator; `autorelease()` hands
// that reference to the current autorelease pool, which the director drains once a frame.
#include <cstdint>

namespace engine {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Both inline: every smart pointer, child list and action list goes through them.
    void retain() {
        if (refCount_ == 0) misused("retain of a released object");
        ++refCount_;
    }
    // Drops one reference; the object is deleted when none is left.
    void release() {
        if (refCount_ == 0) misused("release of a released object");
        if (--refCount_ == 0) delete this;
    }
    // Queues one release for the end of the current frame. Returns this for chaining.
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

    // Number of Ref objects alive in the process (tests compare it before and after).
    static int64_t liveCount();

private:
    // Reports a retain or release of an object with no reference left (the assertion channel).
    static void misused(const char* message);
    unsigned refCount_ = 1;
};

// Retains and releases a Ref-derived object; null-safe.
template <class T>
inline void safeRetain(T* p) { if (p) p->retain(); }
template <class T>
inline void safeRelease(T* p) { if (p) p->release(); }

// An owning smart pointer for Ref objects: holds one reference while it points at something.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { safeRetain(p_); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : p_(o.p_) { safeRetain(p_); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { safeRelease(p_); }
    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { safeRelease(p_); p_ = o.p_; o.p_ = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) {
        safeRetain(p);
        safeRelease(p_);
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
