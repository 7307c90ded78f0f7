#pragma once
// Nested clipping: each rectangle pushed is clipped to the one below it, and the innermost one
// is the scissor box that drawing uses (through the director's renderer, when one is attached).
// Misuse (a pop with nothing pushed, a push left over) is reported in a message box and ignored.
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Renderer;
class Scene;
}  // namespace engine

class ZuScissorStack {
public:
    // The instance, made on first use; an exit hook frees it.
    static ZuScissorStack* shareZuScissorStack();

    // Clips to the rectangle (x, y, w, h) of node's space (world space when node is null),
    // taken in world coordinates, at least 1 x 1, and within the current clip.
    void push(engine::Node* node, float x, float y, float w, float h);
    // Back to the previous clip, or no clipping when the last one goes.
    void pop();
    // Reports a clip still pushed (every push must have been popped by now).
    void AssertIsNull();

    bool empty() const { return rects_.empty(); }
    size_t depth() const { return rects_.size(); }
    // The current clip; a zero rectangle when none.
    engine::Rect top() const { return rects_.empty() ? engine::Rect() : rects_.back().rect; }

private:
    struct Entry {
        engine::Rect rect;
        engine::Renderer* renderer;  // where the box was set, null when none was attached
    };
    std::vector<Entry> rects_;
};

// Clips scene to the visible area widened to the full window width (horizontal) or height,
// centred, then moved and shrunk: x += dx, width -= dw, y += dy, height -= dh.
void s_set_clip_rect_full(engine::Scene* scene, bool horizontal, float dx, float dw, float dy, float dh);
void s_close_clip_rect();
