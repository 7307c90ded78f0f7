#pragma once
// Scene transitions: a scene that shows the outgoing and the incoming scene together for a
// while and then hands over to the incoming one. The director does not exit the outgoing scene
// when a transition comes in; the transition does, when it ends.
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // A transition of `duration` seconds that brings `in` and takes out the running scene.
    static TransitionScene* create(float duration, Scene* in);
    bool initWithDuration(float duration, Scene* in);
    ~TransitionScene() override;
    const char* className() const override { return "TransitionScene"; }

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    bool isInSceneOnTop() const { return inSceneOnTop_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    // Hands over to the incoming scene (at the next frame).
    virtual void finish();

protected:
    // Which scene draws on top; subclasses decide.
    virtual void sceneOrder() { inSceneOnTop_ = true; }
    float duration_ = 0;
    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    bool inSceneOnTop_ = true;
    bool finished_ = false;
    // Whether the change that brought this transition was a replace (clean the outgoing scene
    // up at the end) or a push (the outgoing scene is kept, covered).
    bool cleanupOutScene_ = true;
};

// The incoming scene slides in from one edge of the screen while the outgoing one slides out
// at the opposite edge, easing out.
class TransitionSlideIn : public TransitionScene {
public:
    enum class Edge { Left, Right, Top, Bottom };
    static TransitionSlideIn* create(float duration, Scene* in, Edge from);
    const char* className() const override { return "TransitionSlideIn"; }
    Edge getEdge() const { return edge_; }
    void onEnter() override;
    void update(float dt) override;
    // Offset of the incoming scene from its rest position at the start.
    Vec2 startOffset() const;

protected:
    bool initSlide(float duration, Scene* in, Edge from);
    void sceneOrder() override { inSceneOnTop_ = false; }
    void place(float progress);
    Edge edge_ = Edge::Left;
    float elapsed_ = 0;
};

class TransitionSlideInL : public TransitionSlideIn {
public:
    static TransitionSlideInL* create(float duration, Scene* in);
    const char* className() const override { return "TransitionSlideInL"; }
};
class TransitionSlideInR : public TransitionSlideIn {
public:
    static TransitionSlideInR* create(float duration, Scene* in);
    const char* className() const override { return "TransitionSlideInR"; }
};
class TransitionSlideInT : public TransitionSlideIn {
public:
    static TransitionSlideInT* create(float duration, Scene* in);
    const char* className() const override { return "TransitionSlideInT"; }
};
class TransitionSlideInB : public TransitionSlideIn {
public:
    static TransitionSlideInB* create(float duration, Scene* in);
    const char* className() const override { return "TransitionSlideInB"; }
};

}  // namespace engine
