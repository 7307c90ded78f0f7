#pragma once
// Cuts the missing cells out of the board picture: drawn into the board's render texture right
// after the board picture, it makes every cell whose shape-map entry is 0 transparent. The node
// covers the 720 x 720 texture (its space is the texture's pixels) and reads the shape map
// through a pointer it does not own; the map must outlive the node.
#include "base/bBack_type.h"
#include "csDataBase/csStrip.h"
#include "engine/scene/Node.h"

class csBack : public engine::Node {
public:
    // Autoreleased, or null when `init` fails. A null shape cuts nothing.
    static csBack* create(const bBack_type* shape);
    bool init() override;
    const char* className() const override { return "csBack"; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& m) override;

    const bBack_type* getShape() const { return _back; }
    void setShape(const bBack_type* shape) { _back = shape; }
    csShaderSlot& shader() { return _shader; }

private:
    const bBack_type* _back = nullptr;
    csShaderSlot _shader;
    csStrip _strip;
};
