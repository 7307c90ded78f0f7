#pragma once
// A fixed-capacity ring of C = 2^(N+4) elements, allocated once at construction.
// The contents run from head up to (not including) tail with wrap-around. There is no overflow
// check: C pushes into an empty ring make it look empty again, so owners keep at most C - 1.
#include <memory>

namespace h_sizename {

// The ring's index type: advances modulo 2^(N+4).
template <unsigned N, bool B>
struct id_base {
    static constexpr int capacity = 1 << (N + 4);
    int v = 0;

    constexpr id_base() = default;
    constexpr explicit id_base(int value) : v(value & (capacity - 1)) {}
    id_base& operator++() {
        v = (v + 1) & (capacity - 1);
        return *this;
    }
    constexpr bool operator==(const id_base& o) const { return v == o.v; }
    constexpr bool operator!=(const id_base& o) const { return v != o.v; }
};

}  // namespace h_sizename

template <class T, unsigned N, bool B = false>
class h_size {
    static_assert(!B, "only the plain ring exists");

    std::unique_ptr<T[]> storage_;  // the element array, owned

public:
    static constexpr int capacity = 1 << (N + 4);
    using id_type = h_sizename::id_base<N, B>;

    T* items;  // the element array
    int head = 0;
    int tail = 0;

    h_size() : storage_(new T[capacity]()), items(storage_.get()) {}
    h_size(const h_size& o) : storage_(new T[capacity]), items(storage_.get()), head(o.head), tail(o.tail) {
        for (int i = 0; i < capacity; ++i) items[i] = o.items[i];
    }
    h_size& operator=(const h_size& o) {
        if (this != &o) {
            for (int i = 0; i < capacity; ++i) items[i] = o.items[i];
            head = o.head;
            tail = o.tail;
        }
        return *this;
    }

    T& push_back(const T& v) {
        T& slot = items[tail];
        slot = v;
        tail = (tail + 1) & (capacity - 1);
        return slot;
    }
    // Takes the first element off the ring (head advances). The ring must not be empty.
    T pop_front() {
        T v = items[head];
        head = (head + 1) & (capacity - 1);
        return v;
    }
    int size() const { return (tail - head) & (capacity - 1); }
    bool empty() const { return head == tail; }
    void clear() { head = tail = 0; }

    // Element i counted from head.
    T& operator[](int i) { return items[(head + i) & (capacity - 1)]; }
    const T& operator[](int i) const { return items[(head + i) & (capacity - 1)]; }
    // The slot an index names.
    T& at(id_type id) { return items[id.v]; }
    const T& at(id_type id) const { return items[id.v]; }
    id_type begin_id() const { return id_type(head); }
    id_type end_id() const { return id_type(tail); }
};
