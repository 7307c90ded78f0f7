#pragma once
// The prop preview: a highlight picture ("p12-08.png") on each board cell, shown exactly on the
// cells of the highlight set while the node is visible. The set belongs to the board engine and
// must outlive the node (null reads as empty).
#include "base/h_cells.h"
#include "base/h_pos.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class csKuai2 : public engine::Layer {
public:
    using cell_set = h_cells;

    // Autoreleased, or null when the highlight picture cannot be made. Cell centres come from
    // POS at creation, so build it after the board centre is set.
    static csKuai2* create(const cell_set* highlight);
    bool init() override;
    const char* className() const override { return "csKuai2"; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, bool parentDirty) override;

    void setHighlight(const cell_set* highlight) { _set = highlight; }
    // The highlight sprite of cell (x, y), 0..8 each; null outside.
    engine::Sprite* getKuai(int x, int y) const;

private:
    const cell_set* _set = nullptr;
    engine::Sprite* _kuai[9][9] = {};  // children
};
