#pragma once
// The framework's bitmap-font label: a wrapper around the engine's label with a centred default
// anchor and a per-font vertical anchor correction (registered once per font file), so that
// labels of fonts whose glyphs sit high or low line up with pictures.
#include <string>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Node.h"

class ZuLabelBMFont : public engine::Node {
public:
    // Null when the font cannot be loaded (the engine logs why).
    static ZuLabelBMFont* _create(const char* text, const char* fntFile, float width, engine::TextAlignment alignment,
                                  const engine::Vec2& imageOffset);
    static ZuLabelBMFont* create(const char* text, const char* fntFile);
    bool initWithString(const char* text, const char* fntFile, float width, engine::TextAlignment alignment,
                        const engine::Vec2& imageOffset);
    const char* className() const override { return "ZuLabelBMFont"; }

    void setString(const char* text);
    void setString(const char* text, bool needUpdate) { setString(text); }
    const std::string& getString() const;
    void setColor(const engine::Color3B& c) override;
    void setOpacity(uint8_t o) override;
    void setOpacityModifyRGB(bool on);
    bool isOpacityModifyRGB() const;
    void setAlignment(engine::TextAlignment a);

    // The anchor asked for; the node really uses (x, y + delta). getAnchorPoint reports the
    // anchor as asked (it hides the node's own, which includes the delta).
    void setAnchorPoint(const engine::Vec2& p) override;
    engine::Vec2 getAnchorPoint();
    void setAnchorDeltaY(float d);
    float getAnchorDeltaY() const { return deltaY_; }
    engine::LabelBMFont* getInnerLabel() const { return inner_; }
    void writeTreeFields(engine::JsonWriter& out) const override;

private:
    engine::LabelBMFont* inner_ = nullptr;  // the only child
    float deltaY_ = 0;
    engine::Vec2 reported_;
};

// A delta of exactly 0 removes the key; any other replaces it.
void zu_setFNTanchorDeltaY(const char* key, float delta);
// The delta of the longest key contained in the font file name; 0 when none matches.
float zu_getFNTanchorDeltaY(const char* fntFile);
void __zu_fnt_deltas_reset();
