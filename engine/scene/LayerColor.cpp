/*
 * Fills its content rectangle with a single colour by sending one untextured quad per draw. The
 * size is read at draw time, so resizing needs no other update, and the colour is the displayed
 * one, after any tint from parents.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/Json.h"
#include "engine/core/Director.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Real and displayed values are set together so the colour is right even if no parent ever
    // cascades into this node.
    realColor_ = displayedColor_ = Color3B(color.r, color.g, color.b);
    realOpacity_ = displayedOpacity_ = color.a;
    // Has to come after Layer::init, which sets the content size to the window size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& m) {
    // Fully transparent colour adds nothing with the alpha blends; other blends (a cut-out
    // with ZERO, SRC_ALPHA) still need the quad.
    if (displayedOpacity_ == 0 && (blend_ == BlendFunc::kAlphaNonPremultiplied || blend_ == BlendFunc::kAdditive)) return;
    Color4B c(displayedColor_, displayedOpacity_);
    float w = contentSize_.width, h = contentSize_.height;
    Vertex v[4];
    // Same corner order as the other quads: bottom left, bottom right, top left, top right.
    // Transforming each corner keeps rotation and skew.
    v[0].pos = m.apply(Vec2(0, 0));
    v[1].pos = m.apply(Vec2(w, 0));
    v[2].pos = m.apply(Vec2(0, h));
    v[3].pos = m.apply(Vec2(w, h));
    for (auto& x : v) x.color = c;
    renderer.drawQuads(nullptr, v, 1, blend_, ProgramKind::PositionColor, this);
}

void LayerColor::writeTreeFields(JsonWriter& out) const {
    out.key("color").beginArray(true).value(displayedColor_.r).value(displayedColor_.g).value(displayedColor_.b)
        .value(static_cast<int>(displayedOpacity_)).endArray();
}

}  // namespace engine
