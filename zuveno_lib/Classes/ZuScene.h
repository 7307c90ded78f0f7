#pragma once
// Screens and the scene stack: every screen is a ZuScene carrying its name, its main layer and
// the creator that builds it afresh. A process-wide record mirrors the director's scene stack
// by name and offers replace, push and pop by name with slide transitions from each edge,
// refusing (with a developer message) what would break it: more than 12 entries, a name twice
// below the top, or a change while a transition still runs.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

class ZuScene;
using ZuSceneCreator = ZuScene* (*)();

enum SLIDE_ARRAY : int32_t {
    SLIDE_NORMAL = 0,
    SLIDE_FROM_LEFT = 1,
    SLIDE_FROM_RIGHT = 2,
    SLIDE_FROM_TOP = 3,
    SLIDE_FROM_BOTTOM = 4,
};

class ZuScene : public engine::Scene {
public:
    // `name` is not copied (creators pass string literals); the scene becomes the layer's parent
    // when the creator adds it.
    static ZuScene* create(const char* name, engine::Layer* layer, ZuSceneCreator creator);
    ~ZuScene() override;
    const char* className() const override { return "ZuScene"; }

    const char* getSceneName() const { return sceneName_; }
    engine::Layer* getSceneLayer() const { return layer_; }
    ZuSceneCreator getSceneCreator() const { return creator_; }
    // A brand-new scene of the same screen.
    ZuScene* cloneScene() const { return creator_ ? creator_() : nullptr; }
    void needReCreateWhenPop(bool on) { recreate_ = on; }
    bool isNeedReCreateWhenPop() const { return recreate_; }
    void setBackSceneClone(ZuSceneCreator creator, SLIDE_ARRAY kind, bool global);
    ZuSceneCreator getBackSceneCloneSelector() const { return backTo_; }
    SLIDE_ARRAY getBackSceneCloneArray() const { return backKind_; }
    bool isGlobalBackTo() const { return globalBackTo_; }
    bool isNeedBackToNewSceneWhenBackKey() const { return backTo_ != nullptr; }
    ZuScene* getBackToScene() const { return backTo_ ? backTo_() : nullptr; }

private:
    const char* sceneName_ = "";
    engine::Layer* layer_ = nullptr;  // a child: owned through the tree
    ZuSceneCreator creator_ = nullptr;
    bool recreate_ = false;
    ZuSceneCreator backTo_ = nullptr;
    SLIDE_ARRAY backKind_ = SLIDE_NORMAL;
    bool globalBackTo_ = false;
};

struct PUSH_INFO {
    SLIDE_ARRAY slide = SLIDE_NORMAL;
    float duration = 0;
    float gap = 0;
    ZuScene* scene = nullptr;  // the kept instance while covered (retained); none for the top
    std::string name;
};

// Builds a screen by the recipe every screen creator follows: free unused frames, construct the
// layer, make the scene, register the first stack entry, add and initialise the layer, switch
// its back key off.
template <class L>
ZuScene* zu_build_scene(const char* name, ZuSceneCreator creator);

ZuScene* zu_get_launch_scene(ZuSceneCreator creator);
void zu_set_first_scene_stack_item(ZuScene* scene);
// What every screen does to move to another: pop back to it (rebuilt) when it is on the stack,
// else build it fresh and replace the running screen.
void zu_goto_scene(const char* name, ZuSceneCreator creator);

void zu_replace_scene_from_normal(ZuScene* scene);
void zu_replace_scene_from_left(ZuScene* scene, float duration, float gap);
void zu_replace_scene_from_right(ZuScene* scene, float duration, float gap);
void zu_replace_scene_from_top(ZuScene* scene, float duration, float gap);
void zu_replace_scene_from_bottom(ZuScene* scene, float duration, float gap);
void zu_push_scene_from_normal(ZuScene* scene);
void zu_push_scene_from_left(ZuScene* scene, float duration, float gap);
void zu_push_scene_from_right(ZuScene* scene, float duration, float gap);
void zu_push_scene_from_top(ZuScene* scene, float duration, float gap);
void zu_push_scene_from_bottom(ZuScene* scene, float duration, float gap);

void __zu_pop_to(const char* file, int line, const char* name, bool recreate, ZuScene* replacement, SLIDE_ARRAY kind,
                 float duration, float gap);
void __zu_pop_scene(const char* file, int line);
void __zu_pop_scene_to_root(const char* file, int line);
void __zu_pop_scene_to_root_and_recreate(const char* file, int line);
void zu_pop_to_root_and_replace_from_normal(ZuScene* scene);
void zu_pop_to_root_and_replace_from_left(ZuScene* scene, float duration, float gap);
void zu_pop_to_root_and_replace_from_right(ZuScene* scene, float duration, float gap);
void zu_pop_to_root_and_replace_from_top(ZuScene* scene, float duration, float gap);
void zu_pop_to_root_and_replace_from_bottom(ZuScene* scene, float duration, float gap);
void zu_pop_to_and_replace_from_normal(const char* name, ZuScene* scene);
void zu_pop_to_and_replace_from_left(const char* name, ZuScene* scene, float duration, float gap);
void zu_pop_to_and_replace_from_right(const char* name, ZuScene* scene, float duration, float gap);
void zu_pop_to_and_replace_from_top(const char* name, ZuScene* scene, float duration, float gap);
void zu_pop_to_and_replace_from_bottom(const char* name, ZuScene* scene, float duration, float gap);
bool __zu_can_pop_to(const char* name);
engine::Layer* __zu_find_scene_in_statck(const char* name);
std::string zu_get_scene_stack_string();
std::vector<std::string> zu_get_scene_stack_name_array();
const std::vector<PUSH_INFO>& __zu_scene_stack();
void zu_try_pop_scene(engine::Layer* layer);
void zu_reg_back_to_scene(engine::Layer* layer, ZuSceneCreator creator, SLIDE_ARRAY kind, const char* name);
// Empties the record (tests; program end).
void __zu_scene_stack_reset();

// Slide transitions with a clipped gap of `gap` design units between the two scenes.
class ZuTransitionSlideIn {
public:
    // Draws the two scenes, each inside its own clip rectangle trimmed by half the gap on the
    // edge that faces the other.
    static void drawClipped(engine::TransitionScene* t, engine::Renderer& renderer, const engine::AffineTransform& m,
                            bool horizontal, float outLeft, float outRight, float outBottom, float outTop,
                            float inLeft, float inRight, float inBottom, float inTop);
    static void enterOutgoing(engine::TransitionScene* t);
};

#define ZU_DECLARE_SLIDE(Name, Base)                                                                       \
    class Name : public engine::Base {                                                                     \
    public:                                                                                                \
        static Name* create(float duration, engine::Scene* scene, float gap);                              \
        const char* className() const override { return #Name; }                                           \
        float getHalfGap() const { return halfGap_; }                                                      \
        void onEnter() override;                                                                           \
        void visit(engine::Renderer& renderer, const engine::AffineTransform& m, bool dirty) override;     \
                                                                                                           \
    private:                                                                                               \
        float halfGap_ = 0;                                                                                \
    };
ZU_DECLARE_SLIDE(ZuTransitionSlideInL, TransitionSlideInL)
ZU_DECLARE_SLIDE(ZuTransitionSlideInR, TransitionSlideInR)
ZU_DECLARE_SLIDE(ZuTransitionSlideInT, TransitionSlideInT)
ZU_DECLARE_SLIDE(ZuTransitionSlideInB, TransitionSlideInB)
#undef ZU_DECLARE_SLIDE

extern const char* g_last_scene_created_file;
extern int g_last_scene_created_fileline;

// ----- the recipe ----------------------------------------------------------------------------
void zu_plist_remove_unused_png1();
template <class L>
ZuScene* zu_build_scene(const char* name, ZuSceneCreator creator) {
    zu_plist_remove_unused_png1();
    L* layer = new L();
    ZuScene* scene = ZuScene::create(name, layer, creator);
    zu_set_first_scene_stack_item(scene);
    scene->addChild(layer);
    if (!layer->init()) ENGINE_LOGE("zuscene", "the layer of %s did not initialise", name);
    layer->autorelease();
    layer->setKeypadEnabled(false);
    return scene;
}
