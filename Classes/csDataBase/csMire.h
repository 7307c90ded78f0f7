#pragma once
// Mud over a mire cell: four blob pictures of random shape, turn and opacity inside an 80 x 80
// node anchored at its middle, so that it sits on a cell centre like a piece. stopMe() flings
// the blobs off the screen; the owner removes the node afterwards.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class csMire : public engine::Layer {
public:
    static constexpr int blobCount = 4;

    // Autoreleased, or null when a blob picture cannot be made.
    static csMire* create();
    bool init() override;
    const char* className() const override { return "csMire"; }

    // The blobs' places inside the node, in creation order (one table for every node).
    static const engine::Vec2* blobPositions();
    // A blob picture name, "p12-09.png" to "p12-11.png" (one draw); the text lives in one
    // buffer that the next call overwrites.
    static const char* randName();

    // Runs `action` on the first blob and a copy of it on each other one; returns `action`.
    engine::Action* runCAction(engine::Action* action);
    // Flings the blobs: sideways, down past the screen's bottom and spinning, in 0.3 s.
    void stopMe();

    engine::Sprite* getBlob(int i) const { return (i >= 0 && i < blobCount) ? _blob[i] : nullptr; }

private:
    engine::Sprite* _blob[blobCount] = {};  // children
};
