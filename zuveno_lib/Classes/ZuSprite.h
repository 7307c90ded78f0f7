#pragma once
// The framework's sprite: named states, each a looping run of frames with a delay per frame
// and optional callbacks. Every picture of a screen is one, made from a frame name and placed
// where the artist drew it ("…png1" names) or at the design centre.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/TouchDispatcher.h"
#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

class ZuSprite;
using ZuSpriteCallback = std::function<void(ZuSprite*)>;

class ZuSprite : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr int kMaxStateNameLength = 31;

    // One record of the state table: a state's header (index -1) or one of its frames.
    struct Record {
        engine::SpriteFrame* frame = nullptr;  // retained (frames only)
        int index = -1;
        int count = 0;
        float time = 0;       // header: total; frame: end time
        int mirrorSource = 0;
        char name[32] = {0};
        engine::Ref* target = nullptr;  // retained
        ZuSpriteCallback callback;
    };

    ~ZuSprite() override;
    const char* className() const override { return "ZuSprite"; }

    // The one-frame sprite of every screen: state "a", delay 0.5 s.
    static ZuSprite* zucreate(const char* file, int line, const char* sheet, const char* frameName);
    static ZuSprite* create();
    // A text sprite: an engine text label of that text, font and size shown as the sprite's
    // picture, tinted with `colour`. Null when no font can draw it.
    static ZuSprite* zucreate(const char* file, int line, const char* text, const char* fontName, float fontSize,
                              const engine::Color3B& colour);
    // Text sprites: new text, new picture.
    void setString(const char* text);
    bool isTextSprite() const { return label_ != nullptr; }

    // Adds one frame by name to a state (frames of one state must come in one run).
    void __addState(const char* file, int line, const char* sheet, const char* state, const char* frameName,
                    double delay, engine::Ref* target = nullptr, ZuSpriteCallback callback = nullptr);
    void __addState2(const char* file, int line, const char* text, const char* state, engine::SpriteFrame* frame,
                     double delay, engine::Ref* target = nullptr, ZuSpriteCallback callback = nullptr);
    template <class T>
    void __addState(const char* file, int line, const char* sheet, const char* state, const char* frameName,
                    double delay, T* target, void (T::*member)(ZuSprite*)) {
        __addState(file, line, sheet, state, frameName, delay, target,
                   [target, member](ZuSprite* s) { (target->*member)(s); });
    }

    void setStateName(const char* name);
    const std::string& getStateName() const { return currentName_; }
    int getFrameIndex() const { return frameIndex_; }
    // Frames of that state (null: the current one); 0 for a name without a state.
    int getFrameCount(const char* state = nullptr) const;
    void setStateCallBack(const char* state, engine::Ref* target, ZuSpriteCallback callback);
    const Record* getStateInfo() const;
    const Record* getStateFrame(int i) const;
    int getStateFrameCount() const;
    int recordsUsed() const { return used_; }
    int recordCapacity() const { return static_cast<int>(table_.size()); }

    ZuSprite* clone() const;

    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;
    bool onTouchBegan(engine::Touch*) override { return false; }
    void writeTreeFields(engine::JsonWriter& out) const override;

protected:
    ZuSprite();
    bool init() override;
    static bool checkName(const char* name);
    void showFrame(int record);
    void showLabel();

    std::map<std::string, int> stateIndex_;
    std::vector<Record> table_;
    int used_ = 0;
    int current_ = 0;
    int frameIndex_ = 0;
    int building_ = 0;
    std::string buildingName_;
    std::string currentName_;
    float elapsed_ = 0;
    bool mirror_ = false;
    engine::Sprite* label_ = nullptr;  // the engine text label of a text sprite, retained
};

ZuSprite* zu_clonse_zusprite(ZuSprite* sprite);
engine::Sprite* zu_clonse_ccsprite(engine::Sprite* sprite);
