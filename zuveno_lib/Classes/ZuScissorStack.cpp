#include "ZuScissorStack.h"

#include <algorithm>

#include "ZuContext.h"
#include "ZuExitHooks.h"
#include "ZuLayout.h"
#include "ZuMessage.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using engine::Rect;
using engine::Vec2;

namespace {
void freeStack(void*) { zu_context().scissor.reset(); }
}  // namespace

ZuScissorStack* ZuScissorStack::shareZuScissorStack() {
    ZuPart<ZuScissorStack>& part = zu_context().scissor;
    if (!part.exists()) {
        part.get();
        zu_atexit(freeStack, nullptr);
    }
    return &part.get();
}

void ZuScissorStack::push(engine::Node* node, float x, float y, float w, float h) {
    Vec2 a(x, y), b(x + w, y + h);
    if (node) {
        a = node->convertToWorldSpace(a);
        b = node->convertToWorldSpace(b);
    }
    // Either corner may come out as the smaller one, since a negative node scale swaps them, so
    // the box is rebuilt from minima and maxima.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    Rect r(x0, y0, std::max(1.0f, std::max(a.x, b.x) - x0), std::max(1.0f, std::max(a.y, b.y) - y0));
    if (!rects_.empty()) {
        const Rect& outer = rects_.back().rect;
        float left = std::max(r.minX(), outer.minX()), bottom = std::max(r.minY(), outer.minY());
        float right = std::min(r.maxX(), outer.maxX()), top = std::min(r.maxY(), outer.maxY());
        // Boxes that miss each other give size zero, not a negative one: outer x 0 to 100 and new
        // x 150 to 200 give left 150, right 100, width 0.
        r = Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
    }
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (renderer) renderer->pushScissor(r);
    // Recorded even without a renderer, so that the matching pop still finds its entry.
    rects_.push_back({r, renderer});
}

void ZuScissorStack::pop() {
    if (rects_.empty()) {
        zu_msg_utf8("GL_SCISSOR_TEST pop twice.");
        return;
    }
    Entry e = rects_.back();
    rects_.pop_back();
    // The renderer keeps its own stack: dropping its top restores the box below, or none.
    if (e.renderer && e.renderer == engine::Director::getInstance()->getRenderer()) e.renderer->popScissor();
}

void ZuScissorStack::AssertIsNull() {
    if (!rects_.empty()) zu_msg_utf8("GL_SCISSOR_TEST AssertIsNull.");
}

void s_set_clip_rect_full(engine::Scene* scene, bool horizontal, float dx, float dw, float dy, float dh) {
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size v = zu_view_size();
    Vec2 o = zu_view_origin();
    Rect r(o, v);
    // The whole window in design units, which may exceed the visible area under other policies.
    if (horizontal) {
        float w = view->getFrameSize().width / view->getScaleX();
        r.origin.x = r.midX() - w * 0.5f;
        r.size.width = w;
    } else {
        float h = view->getFrameSize().height / view->getScaleY();
        r.origin.y = r.midY() - h * 0.5f;
        r.size.height = h;
    }
    r.origin.x += dx;
    // The width shrinks after the move: dx 5 with dw 5 trims only the left edge, dx 0 with dw 5
    // only the right.
    r.size.width -= dw;
    r.origin.y += dy;
    r.size.height -= dh;
    ZuScissorStack::shareZuScissorStack()->push(scene, r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void s_close_clip_rect() { ZuScissorStack::shareZuScissorStack()->pop(); }
