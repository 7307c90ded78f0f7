#pragma once
// A set of board cells, ordered as h_pos::less_pos orders them (row by row from the bottom),
// with the parts of std::set's interface the board uses. The cells sit sorted in one small
// vector: a set of a few cells costs one allocation, none once a re-used set has grown, where a
// tree would allocate per cell. Inserting invalidates iterators (a tree's would stay valid).
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/h_pos.h"

class h_cells {
public:
    using value_type = h_pos;
    using key_type = h_pos;
    using key_compare = h_pos::less_pos;
    using size_type = std::size_t;
    using const_iterator = std::vector<h_pos>::const_iterator;
    using iterator = const_iterator;

    h_cells() = default;
    h_cells(std::initializer_list<h_pos> cells) { insert(cells.begin(), cells.end()); }
    template <class It>
    h_cells(It first, It last) {
        insert(first, last);
    }

    const_iterator begin() const { return cells_.begin(); }
    const_iterator end() const { return cells_.end(); }
    const_iterator cbegin() const { return cells_.cbegin(); }
    const_iterator cend() const { return cells_.cend(); }
    size_type size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    void clear() { cells_.clear(); }
    void swap(h_cells& other) { cells_.swap(other.cells_); }

    std::pair<iterator, bool> insert(const h_pos& c) {
        // Most inserts come in order: check the end first.
        if (cells_.empty() || key_compare()(cells_.back(), c)) {
            cells_.push_back(c);
            return {cells_.end() - 1, true};
        }
        auto at = std::lower_bound(cells_.begin(), cells_.end(), c, key_compare());
        if (*at == c) return {at, false};
        at = cells_.insert(at, c);
        return {at, true};
    }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }
    const_iterator find(const h_pos& c) const {
        auto at = std::lower_bound(cells_.begin(), cells_.end(), c, key_compare());
        return at != cells_.end() && *at == c ? at : cells_.end();
    }
    size_type count(const h_pos& c) const { return find(c) != cells_.end() ? 1 : 0; }
    bool contains(const h_pos& c) const { return count(c) != 0; }
    size_type erase(const h_pos& c) {
        auto at = find(c);
        if (at == cells_.end()) return 0;
        cells_.erase(at);
        return 1;
    }
    iterator erase(const_iterator at) { return cells_.erase(at); }

    bool operator==(const h_cells& o) const { return cells_ == o.cells_; }
    bool operator!=(const h_cells& o) const { return cells_ != o.cells_; }

private:
    std::vector<h_pos> cells_;
};

inline void swap(h_cells& a, h_cells& b) { a.swap(b); }
