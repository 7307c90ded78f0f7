#include "ZuLabelBMFont.h"

#include <cstring>
#include <map>

#include "ZuContext.h"
#include "engine/base/Json.h"

// The per-font anchor corrections of the framework's run.
struct ZuFontState {
    std::map<std::string, float> deltas;
};

namespace {
std::map<std::string, float>& deltas() { return zu_context().fonts.get().deltas; }
}  // namespace

void zu_setFNTanchorDeltaY(const char* key, float delta) {
    if (!key) return;
    if (delta == 0) {
        deltas().erase(key);
    } else {
        deltas()[key] = delta;
    }
}

float zu_getFNTanchorDeltaY(const char* fntFile) {
    if (!fntFile) return 0;
    const std::string file = fntFile;
    const std::pair<const std::string, float>* best = nullptr;
    for (const auto& kv : deltas()) {
        if (file.find(kv.first) == std::string::npos) continue;
        // The longest match wins whatever the map order: for "fonts/num_big.fnt", key "num_big"
        // beats "num". Between equal lengths the first in map order stays.
        if (!best || kv.first.size() > best->first.size()) best = &kv;
    }
    return best ? best->second : 0;
}

void __zu_fnt_deltas_reset() { zu_context().fonts.reset(); }

ZuLabelBMFont* ZuLabelBMFont::_create(const char* text, const char* fntFile, float width,
                                      engine::TextAlignment alignment, const engine::Vec2& imageOffset) {
    auto* l = new ZuLabelBMFont();
    if (!l->initWithString(text, fntFile, width, alignment, imageOffset)) {
        // The label is not in the autorelease pool yet, so it is deleted directly here.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

ZuLabelBMFont* ZuLabelBMFont::create(const char* text, const char* fntFile) {
    return _create(text, fntFile, -1, engine::TextAlignment::Left, engine::Vec2());
}

bool ZuLabelBMFont::initWithString(const char* text, const char* fntFile, float width,
                                   engine::TextAlignment alignment, const engine::Vec2& imageOffset) {
    inner_ = engine::LabelBMFont::create(text ? text : "", fntFile ? fntFile : "", width, alignment, imageOffset);
    if (!inner_) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(inner_->getContentSize());
    // With its bottom-left corner at the wrapper's origin, the inner label covers exactly the
    // wrapper's content size, and only the wrapper's anchor decides placement.
    inner_->setAnchorPoint(engine::Vec2(0, 0));
    inner_->setPosition(engine::Vec2(0, 0));
    addChild(inner_);
    setAnchorDeltaY(zu_getFNTanchorDeltaY(fntFile));
    return true;
}

void ZuLabelBMFont::setString(const char* text) {
    if (!inner_) return;
    // Counters are set every frame, mostly to what they show already: compared before a
    // string is made of the text.
    const char* t = text ? text : "";
    if (inner_->getString() != t) inner_->setString(t);
    setContentSize(inner_->getContentSize());
}

const std::string& ZuLabelBMFont::getString() const {
    static const std::string empty;
    return inner_ ? inner_->getString() : empty;
}

void ZuLabelBMFont::setColor(const engine::Color3B& c) {
    if (inner_) inner_->setColor(c);
}

void ZuLabelBMFont::setOpacity(uint8_t o) {
    if (inner_) inner_->setOpacity(o);
}

void ZuLabelBMFont::setOpacityModifyRGB(bool on) {
    if (inner_) inner_->setOpacityModifyRGB(on);
}

bool ZuLabelBMFont::isOpacityModifyRGB() const { return inner_ && inner_->isOpacityModifyRGB(); }

void ZuLabelBMFont::setAlignment(engine::TextAlignment a) {
    if (!inner_) return;
    inner_->setAlignment(a);
    setContentSize(inner_->getContentSize());
}

void ZuLabelBMFont::setAnchorPoint(const engine::Vec2& p) { Node::setAnchorPoint(engine::Vec2(p.x, p.y + deltaY_)); }

engine::Vec2 ZuLabelBMFont::getAnchorPoint() {
    // The base class stores the shifted anchor, so the delta is taken off again to give back what
    // the caller asked for.
    reported_ = engine::Vec2(anchorPoint_.x, anchorPoint_.y - deltaY_);
    return reported_;
}

void ZuLabelBMFont::setAnchorDeltaY(float d) {
    // The anchor must be read while the old delta is still in force. With 0.5 asked and a delta of
    // 0.1 the node stores 0.6; a new delta of 0.2 then gives 0.7, where reading after the change
    // would yield 0.4 and store 0.6.
    engine::Vec2 asked = getAnchorPoint();
    deltaY_ = d;
    setAnchorPoint(asked);
}

void ZuLabelBMFont::writeTreeFields(engine::JsonWriter& out) const { out.key("text").value(getString()); }
