#include "ZuSprite.h"

#include <cstring>

#include "ZuGbkTexts.h"
#include "ZuLayout.h"
#include "ZuMessage.h"
#include "ZuPlist.h"
#include "engine/base/Json.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using engine::SpriteFrame;

namespace {
constexpr int kInitialCapacity = 32;
constexpr float kDefaultDelay = 0.25f;
}  // namespace

ZuSprite::ZuSprite() = default;

ZuSprite::~ZuSprite() {
    // The table's references were taken in __addState2 and setStateCallBack. Walking the spare
    // records too is harmless, as their pointers are still null.
    engine::safeRelease(label_);
    for (Record& r : table_) {
        engine::safeRelease(r.frame);
        engine::safeRelease(r.target);
    }
}

ZuSprite* ZuSprite::create() {
    auto* s = new ZuSprite();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool ZuSprite::init() {
    if (!Sprite::init()) return false;
    table_.assign(kInitialCapacity, Record{});
    // Reserving record 0 lets index 0 mean "no state" in current_ and "no source" in mirrorSource.
    used_ = 1;  // record 0 stays empty
    return true;
}

ZuSprite* ZuSprite::zucreate(const char* file, int line, const char* sheet, const char* frameName) {
    ZuSprite* s = create();
    if (s) s->__addState(file, line, sheet, "a", frameName, 0.5);
    return s;
}

ZuSprite* ZuSprite::zucreate(const char* file, int line, const char* text, const char* fontName, float fontSize,
                             const engine::Color3B& colour) {
    engine::Label* label = engine::Label::create(text ? text : "", fontName ? fontName : "", fontSize);
    if (!label) return nullptr;
    ZuSprite* s = create();
    if (!s) return nullptr;
    // The sprite holds its own reference, given back in the destructor. It is taken once the
    // sprite exists, so the early returns have nothing to undo.
    label->retain();
    s->label_ = label;
    s->showLabel();
    s->setColor(colour);
    return s;
}

// Takes over the label's texture, rectangle and size as they are now, so it has to run again after
// each change of the text.
void ZuSprite::showLabel() {
    if (!label_) return;
    setTexture(label_->getTexture());
    setTextureRect(label_->getTextureRect(), false, label_->getContentSize());
}

void ZuSprite::setString(const char* text) {
    auto* label = dynamic_cast<engine::Label*>(label_);
    if (!label) return;
    label->setString(text ? text : "");
    showLabel();
}

void ZuSprite::writeTreeFields(engine::JsonWriter& out) const {
    Sprite::writeTreeFields(out);
    if (auto* label = dynamic_cast<engine::Label*>(label_)) out.key("text").value(label->getString());
}

bool ZuSprite::checkName(const char* name) {
    if (name && std::strlen(name) > static_cast<size_t>(kMaxStateNameLength)) {
        zu_msg_gbk("", "%s%s", kZuGbkNameTooLong, name);
        engine::Director::getInstance()->end();
        return false;
    }
    return true;
}

void ZuSprite::__addState(const char* file, int line, const char* sheet, const char* state, const char* frameName,
                          double delay, engine::Ref* target, ZuSpriteCallback callback) {
    // The sheet is loaded first so that its frames are in the cache when the name is looked up.
    zu_load_sheet_for_frame(sheet, frameName);
    SpriteFrame* frame =
        frameName ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName) : nullptr;
    // Read before __addState2, which selects a state itself and so would hide that this is the
    // first one.
    bool hadState = current_ != 0;
    __addState2(file, line, frameName, state, frame, delay, target, std::move(callback));
    // The sprite is placed with its first state, and just while it still stands at (0, 0); a
    // position set before stays. A frame name ending in '1' supplies its own point, other names
    // give the design centre.
    if (!hadState && position_ == engine::Vec2(0, 0)) {
        size_t n = frameName ? std::strlen(frameName) : 0;
        if (n > 0 && frameName[n - 1] == '1') {
            engine::Vec2 p = zu_point_of(frameName);
            setPosition(zu_pos(p.x, p.y));
        } else {
            setPosition(zu_design_mm());
        }
    }
}

void ZuSprite::__addState2(const char* file, int line, const char* text, const char* state, SpriteFrame* frame,
                           double delay, engine::Ref* target, ZuSpriteCallback callback) {
    float d = static_cast<float>(delay);
    if (d <= 0) d = kDefaultDelay;
    const char* name = state ? state : "";
    if (!checkName(name)) return;
    if (used_ + 2 > static_cast<int>(table_.size())) table_.resize(table_.size() * 2);
    if (buildingName_ != name) {
        if (stateIndex_.count(name)) {
            zu_msg_gbk("", "%s", kZuGbkInterleaved);
            engine::Director::getInstance()->end();
            return;
        }
        building_ = used_++;
        buildingName_ = name;
        stateIndex_[name] = building_;
        Record& h = table_[building_];
        h = Record{};
        h.index = -1;
    }
    if (used_ == 3) scheduleUpdate();
    Record& header = table_[building_];
    Record& r = table_[used_];
    r = Record{};
    engine::safeRetain(frame);
    r.frame = frame;
    header.time += d;
    r.index = header.count;
    header.count += 1;
    for (int i = building_ + 1; i <= used_; ++i) table_[i].count = header.count;
    r.time = header.time;
    std::strncpy(r.name, name, sizeof r.name - 1);
    engine::safeRetain(target);
    r.target = target;
    r.callback = std::move(callback);
    ++used_;
    if (current_ == 0) setStateName(name);
}

// Restarts the state from its first frame, even if it is already the current one. An unknown name
// leaves the running state alone.
void ZuSprite::setStateName(const char* name) {
    if (!name || !checkName(name)) return;
    auto it = stateIndex_.find(name);
    if (it == stateIndex_.end()) return;
    current_ = it->second;
    frameIndex_ = 0;
    elapsed_ = 0;
    currentName_ = name;
    mirror_ = table_[current_].mirrorSource != 0;
    if (mirror_) current_ = table_[current_].mirrorSource;
    showFrame(current_ + 1);
}

void ZuSprite::showFrame(int record) {
    if (record <= 0 || record >= used_) return;
    // A record without a frame leaves the previous picture standing.
    if (SpriteFrame* f = table_[record].frame) setSpriteFrame(f);
}

int ZuSprite::getFrameCount(const char* state) const {
    if (!state) return current_ ? table_[current_].count : 0;
    auto it = stateIndex_.find(state);
    return it == stateIndex_.end() ? 0 : table_[it->second].count;
}

void ZuSprite::setStateCallBack(const char* state, engine::Ref* target, ZuSpriteCallback callback) {
    if (!state) return;
    auto it = stateIndex_.find(state);
    if (it == stateIndex_.end()) return;
    Record& h = table_[it->second];
    // Retain before release: when the same target is set again, releasing first could destroy it.
    engine::safeRetain(target);
    engine::safeRelease(h.target);
    h.target = target;
    h.callback = std::move(callback);
}

const ZuSprite::Record* ZuSprite::getStateInfo() const { return current_ ? &table_[current_] : nullptr; }

// The pointer leads into table_, so it goes stale when a later added frame makes the table grow.
const ZuSprite::Record* ZuSprite::getStateFrame(int i) const {
    if (!current_ || i < 0 || i >= table_[current_].count) return nullptr;
    return &table_[current_ + 1 + i];
}

int ZuSprite::getStateFrameCount() const { return current_ ? table_[current_].count : 0; }

void ZuSprite::update(float dt) {
    if (used_ < 2 || current_ == 0) return;
    // Keep this sprite alive through callbacks that may remove it.
    engine::RefPtr<engine::Ref> hold(this);
    elapsed_ += dt;
    Record& header = table_[current_];
    const Record& f = table_[current_ + 1 + frameIndex_];
    if (elapsed_ <= f.time) return;
    // One call advances at most one frame, however large dt is, so no frame is skipped; a late
    // sprite catches up over the next calls.
    if (frameIndex_ + 1 < header.count) {
        ++frameIndex_;
        const Record& next = table_[current_ + 1 + frameIndex_];
        showFrame(current_ + 1 + frameIndex_);
        if (next.callback) {
            // The callback runs from a copy, since it may add states or set callbacks and so move
            // or overwrite the record it came from.
            ZuSpriteCallback cb = next.callback;
            cb(this);
        }
    } else {
        // The last frame's end time is the run's length, and the excess carries over: 1.02 s in a
        // 1.0 s run restarts at 0.02 s.
        elapsed_ -= f.time;
        frameIndex_ = 0;
        showFrame(current_ + 1);
        const Record& first = table_[current_ + 1];
        // The first frame's callback runs on the wrap, not when the state is selected, and gives
        // way to one set on the header.
        ZuSpriteCallback cb = header.callback ? header.callback : first.callback;
        if (cb) cb(this);
    }
}

void ZuSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) {
    // The flip is set again at each draw, so a value set from outside does not last.
    setFlippedX(mirror_);
    Sprite::draw(renderer, nodeToWorld);
}

ZuSprite* ZuSprite::clone() const {
    if (auto* label = dynamic_cast<engine::Label*>(label_)) {
        ZuSprite* text = zucreate(nullptr, 0, label->getString().c_str(), label->getFontName().c_str(),
                                  label->getFontSize(), getColor());
        if (text) text->setPosition(position_);
        return text;
    }
    ZuSprite* copy = create();
    if (!copy) return nullptr;
    // The map is walked in name order, so the copy starts in the state whose name sorts first,
    // whatever this sprite is showing.
    for (const auto& kv : stateIndex_) {
        const Record& h = table_[kv.second];
        float previous = 0;
        for (int i = 0; i < h.count; ++i) {
            const Record& r = table_[kv.second + 1 + i];
            // __addState2 expects delays while the table holds end times, so the difference is
            // passed: 0.75 after 0.5 gives 0.25.
            copy->__addState2(nullptr, 0, "from clone", kv.first.c_str(), r.frame, r.time - previous, r.target,
                              r.callback);
            previous = r.time;
        }
    }
    copy->setPosition(position_);
    return copy;
}

ZuSprite* zu_clonse_zusprite(ZuSprite* sprite) { return sprite ? sprite->clone() : nullptr; }

engine::Sprite* zu_clonse_ccsprite(engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    // The result is a plain engine sprite with the same picture and position, even when the source
    // is a ZuSprite; states are not carried over.
    engine::Sprite* s =
        engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated());
    if (s) s->setPosition(sprite->getPosition());
    return s;
}
