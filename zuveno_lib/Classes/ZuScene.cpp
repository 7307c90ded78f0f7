/*
 * Keeps a named record of the open screens next to the engine director's own scene stack, and
 * moves both together on push, replace and pop. A push or replace passes through change(), which
 * has recordStep() accept the step before the director is called; pops of every kind end in
 * __zu_pop_to(). The covered screens' instances are retained in their record entries, while the
 * top entry's scene pointer is null between calls because the director holds the screen being
 * shown. Each entry also remembers the slide that brought its screen in, so that a pop can play it
 * in reverse. The last part draws those slides, with a gap between the two moving screens.
 */
#include "ZuScene.h"

#include "ZuContext.h"
#include "ZuExitHooks.h"
#include "ZuGbkTexts.h"
#include "ZuInit.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuMessage.h"
#include "ZuScissorStack.h"
#include "ZuVersion.h"
#include "engine/core/Director.h"

using engine::Director;

// Source position handed to the latest __zu_pop_to(). The pop-and-replace wrappers take no
// position of their own and pass these two values on, so a caller that wants its position kept has
// to set them first.
const char* g_last_scene_created_file = nullptr;
int g_last_scene_created_fileline = 0;

namespace {

// A push is refused once the record holds 12 entries; a replace adds no level and is not limited.
constexpr size_t kMaxEntries = 12;
// Slide time and gap for the back-key replacement in zu_try_pop_scene(), where no caller supplies
// them.
constexpr float kBackSlideDuration = 0.5f;
constexpr float kBackSlideGap = 8.0f;

// The one place where an entry's scene reference changes hands. The new scene is retained before
// the old one is released, so passing the scene already held cannot destroy it in between. Passing
// null just gives the reference up.
void keep(PUSH_INFO& e, ZuScene* scene) {
    engine::safeRetain(scene);
    engine::safeRelease(e.scene);
    e.scene = scene;
}

}  // namespace

// The scene stack's part of the framework's run: the record (each entry's scene retained).
struct ZuSceneStackState {
    // PUSH_INFO does not count references itself: a copied entry shares the pointer without owning
    // it, and erasing an entry releases nothing. Call keep(entry, nullptr) before removing one.
    std::vector<PUSH_INFO> record;
    bool exitHookRegistered = false;
    ~ZuSceneStackState() {
        for (auto& e : record) keep(e, nullptr);
    }
};

namespace {

std::vector<PUSH_INFO>& record() { return zu_context().scenes.get().record; }

// Ends a scene that the director will not show again: it leaves the stage first if still running,
// then is cleaned up. The reference is not released here; callers do that afterwards with keep(),
// since releasing first could free the scene too early.
void shutDown(engine::Scene* s) {
    if (!s) return;
    if (s->isRunning()) s->onExit();
    s->cleanup();
}

void exitHook(void*) {
    auto& r = record();
    // Stops before the top entry, whose screen is the director's. The entries stay in the record
    // with null scenes, so the state's destructor later has nothing left to release for them.
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        shutDown(r[i].scene);
        keep(r[i], nullptr);
    }
}

// Checks and records a push or replace before the director is touched; false when refused.
bool recordStep(SLIDE_ARRAY kind, float duration, float gap, const std::string& name, bool replace) {
    auto& r = record();
    size_t n = r.size();
    if (!replace && n >= kMaxEntries) {
        zu_msg_gbk("", "%s", kZuGbkPushLimit);
        return false;
    }
    // Names are the targets of pops, so a name may not be reused while it sits below the top. With
    // A > B recorded, pushing or replacing with A is refused, while B is accepted because the top
    // entry is not compared.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (r[i].name == name) {
            std::string text = std::string(replace ? kZuGbkCannotReplace : kZuGbkCannotPush) + name + kZuGbkAlreadyBelow + "\r\n" +
                               zu_get_scene_stack_string();
            zu_msg_gbk("", "%s", text.c_str());
            return false;
        }
    }
    // Checked before the record changes, because a push stores this instance in the entry it
    // covers. If the director is running some other kind of scene, the step is refused and the
    // record stays as it was.
    auto* running = dynamic_cast<ZuScene*>(Director::getInstance()->getRunningScene());
    if (!running) {
        zu_msg_gbk(kZuGbkFatalTitle, "%s", kZuGbkNotZuScene);
        return false;
    }
    if (replace) {
        // A replace on an empty record first gets a blank entry, since back() needs one to exist.
        if (r.empty()) r.push_back(PUSH_INFO{});
        PUSH_INFO& top = r.back();
        top.name = name;
        // A plain replace leaves the stored slide alone: a screen pushed from the right and then
        // replaced without a slide still goes back as if it had come from the right.
        if (kind != SLIDE_NORMAL) {
            top.slide = kind;
            top.duration = duration;
            top.gap = gap;
        }
    } else {
        // The covered screen's entry takes a reference to the live instance, which a later pop
        // shows again. The new top gets a null scene.
        if (!r.empty()) keep(r.back(), running);
        r.push_back(PUSH_INFO{kind, duration, gap, nullptr, name});
    }
    return true;
}

// Wraps the scene in the matching transition, or returns the scene itself for SLIDE_NORMAL. The
// result is null when the transition could not be made, and callers then show the bare scene.
engine::Scene* slideFor(SLIDE_ARRAY kind, float duration, ZuScene* scene, float gap) {
    switch (kind) {
        case SLIDE_FROM_LEFT: return ZuTransitionSlideInL::create(duration, scene, gap);
        case SLIDE_FROM_RIGHT: return ZuTransitionSlideInR::create(duration, scene, gap);
        case SLIDE_FROM_TOP: return ZuTransitionSlideInT::create(duration, scene, gap);
        case SLIDE_FROM_BOTTOM: return ZuTransitionSlideInB::create(duration, scene, gap);
        case SLIDE_NORMAL: break;
    }
    return scene;
}

// Common path of all push and replace functions. A null scene is ignored, and a refused step
// leaves the director untouched, so record and director stay level with each other. The menu code
// is told about the scene itself, not the transition around it.
void change(ZuScene* scene, SLIDE_ARRAY kind, float duration, float gap, bool replace) {
    if (!scene) return;
    if (!recordStep(kind, duration, gap, scene->getSceneName(), replace)) return;
    engine::Scene* shown = slideFor(kind, duration, scene, gap);
    if (!shown) shown = scene;  // a transition that cannot start falls back to a plain change
    if (replace) {
        Director::getInstance()->replaceScene(shown);
    } else {
        Director::getInstance()->pushScene(shown);
    }
    zu_setNewestSceneForMenu(scene);
}

// Gives the opposite edge: a screen that came in from the right is undone by the one below coming
// in from the left. Applying it twice returns the original kind, which __zu_pop_to() relies on for
// replacements.
SLIDE_ARRAY mirrored(SLIDE_ARRAY kind) {
    switch (kind) {
        case SLIDE_FROM_LEFT: return SLIDE_FROM_RIGHT;
        case SLIDE_FROM_RIGHT: return SLIDE_FROM_LEFT;
        case SLIDE_FROM_TOP: return SLIDE_FROM_BOTTOM;
        case SLIDE_FROM_BOTTOM: return SLIDE_FROM_TOP;
        case SLIDE_NORMAL: break;
    }
    return SLIDE_NORMAL;
}

}  // namespace

// ----- ZuScene -------------------------------------------------------------------------------

ZuScene* ZuScene::create(const char* name, engine::Layer* layer, ZuSceneCreator creator) {
    // The name is what the record compares, and a null name is stored as an empty string. The
    // returned scene is autoreleased, so a caller that keeps it without showing it must retain it.
    auto* s = new ZuScene();
    s->sceneName_ = name ? name : "";
    s->layer_ = layer;
    s->creator_ = creator;
    s->init();
    s->setName(s->sceneName_);
    s->autorelease();
    return s;
}

ZuScene::~ZuScene() = default;

// The global flag marks a registration that a later one may overwrite; see zu_reg_back_to_scene().
void ZuScene::setBackSceneClone(ZuSceneCreator creator, SLIDE_ARRAY kind, bool global) {
    backTo_ = creator;
    backKind_ = kind;
    globalBackTo_ = global;
}

// ----- the record ------------------------------------------------------------------------------

ZuScene* zu_get_launch_scene(ZuSceneCreator creator) { return creator ? creator() : nullptr; }

void zu_set_first_scene_stack_item(ZuScene* scene) {
    auto& r = record();
    // Acts on an empty record only, so repeated calls do not add a second root.
    if (!r.empty() || !scene) return;
    bool& registered = zu_context().scenes.get().exitHookRegistered;
    if (!registered) {
        registered = true;
        zu_atexit(exitHook, nullptr);
    }
    r.push_back(PUSH_INFO{SLIDE_NORMAL, 0, 0, nullptr, scene->getSceneName()});
}

void zu_goto_scene(const char* name, ZuSceneCreator creator) {
    // If the named screen lies below the top, everything above it is popped and it is built
    // afresh. Otherwise, including when it is the top itself, the current screen is replaced by a
    // new one from the creator.
    if (__zu_can_pop_to(name)) {
        __zu_pop_to(nullptr, 0, name, true, nullptr, SLIDE_NORMAL, 0, 0);
        return;
    }
    zu_init();
    g_last_scene_created_file = nullptr;
    g_last_scene_created_fileline = 0;
    zu_show_version(2, 168);
    ZuScene* scene = zu_get_launch_scene(creator);
    zu_replace_scene_from_normal(scene);
}

void zu_replace_scene_from_normal(ZuScene* s) { change(s, SLIDE_NORMAL, 0, 0, true); }
void zu_replace_scene_from_left(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_LEFT, d, g, true); }
void zu_replace_scene_from_right(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_RIGHT, d, g, true); }
void zu_replace_scene_from_top(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_TOP, d, g, true); }
void zu_replace_scene_from_bottom(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_BOTTOM, d, g, true); }
void zu_push_scene_from_normal(ZuScene* s) { change(s, SLIDE_NORMAL, 0, 0, false); }
void zu_push_scene_from_left(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_LEFT, d, g, false); }
void zu_push_scene_from_right(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_RIGHT, d, g, false); }
void zu_push_scene_from_top(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_TOP, d, g, false); }
void zu_push_scene_from_bottom(ZuScene* s, float d, float g) { change(s, SLIDE_FROM_BOTTOM, d, g, false); }

bool __zu_can_pop_to(const char* name) {
    if (!name) return false;
    auto& r = record();
    // The top entry is left out, so a successful answer guarantees at least one pop and an entry
    // remaining underneath.
    for (size_t i = 0; i + 1 < r.size(); ++i)
        if (r[i].name == name) return true;
    return false;
}

void __zu_pop_to(const char* file, int line, const char* name, bool recreate, ZuScene* replacement, SLIDE_ARRAY kind,
                 float duration, float gap) {
    g_last_scene_created_file = file;
    g_last_scene_created_fileline = line;
    // Taken before any pop, so that the messages below show the stack as the caller had it.
    const std::string stackText = zu_get_scene_stack_string();
    const std::string target = name ? name : "";
    if (!__zu_can_pop_to(name)) {
        std::string text = std::string(kZuGbkPopFailed) + target + "\r\n" + stackText;
        zu_msg_gbk("", "%s", text.c_str());
        return;
    }
    Director* d = Director::getInstance();
    auto& r = record();
    PUSH_INFO last = r.back();
    last.scene = nullptr;  // a copy of the slide only; the kept instance stays with its entry
    // Pops record and director in step until the nearest entry with the target name is on top. The
    // check above guarantees that it exists, so back() stays valid. For A > B > C with target A, C
    // and then B are removed and `last` ends as B's slide, the one that once covered A.
    while (true) {
        keep(r.back(), nullptr);
        r.pop_back();
        d->popScene();
        if (r.back().name == target) break;
        last = r.back();
        last.scene = nullptr;
    }
    // These two references keep the outgoing scene and the replacement alive until the function
    // returns, whatever the steps below release.
    engine::RefPtr<engine::Scene> running(d->getRunningScene());
    engine::RefPtr<ZuScene> replacementRef(replacement);

    if (replacement) {
        // The replacement takes the target's place, so its name must not occur among the entries
        // below the target. The target's own name is allowed.
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            if (r[i].name == replacement->getSceneName()) {
                std::string text = std::string(kZuGbkCannotPopTo) + target + kZuGbkThenReplace + replacement->getSceneName() +
                                   "\r\n" + stackText;
                zu_msg_gbk("", "%s", text.c_str());
                // The pops stand: the target comes back as it was kept.
                ZuScene* kept = r.back().scene;
                zu_setNewestSceneForMenu(kept);
                keep(r.back(), nullptr);
                return;
            }
        }
        // The target's kept instance will not be shown, so it is ended, released and its entry
        // swapped for one naming the replacement.
        shutDown(r.back().scene);
        keep(r.back(), nullptr);
        r.pop_back();
        r.push_back(PUSH_INFO{kind, duration, gap, nullptr, replacement->getSceneName()});
        keep(r.back(), replacement);
        // The slide is stored mirrored because it is mirrored again below: a requested
        // SLIDE_FROM_LEFT becomes SLIDE_FROM_RIGHT here and plays as SLIDE_FROM_LEFT.
        last = PUSH_INFO{mirrored(kind), duration, gap, nullptr, {}};
    }

    engine::RefPtr<ZuScene> next(r.back().scene);
    // A rebuild is made when the caller asks or when the kept scene itself wants it. The old
    // instance is shut down before its clone is made, and a replacement is already new and skips
    // this.
    if (!replacement && next && (recreate || next->isNeedReCreateWhenPop())) {
        shutDown(next.get());
        next = next->cloneScene();
    }
    // Reached when nothing was kept for the target or cloning gave null. The pops are not undone,
    // and no scene is handed to the director.
    if (!next) {
        ENGINE_LOGE("zuscene", "pop to %s: the screen cannot be rebuilt", target.c_str());
        keep(r.back(), nullptr);
        return;
    }
    // A pop slides back the way the undone screen came.
    engine::Scene* shown = slideFor(mirrored(last.slide), last.duration, next.get(), last.gap);
    if (!shown) shown = next.get();
    d->replaceScene(shown);
    zu_setNewestSceneForMenu(next.get());
    // Back to the rule that the top entry holds no scene; `next` still keeps it alive up to the
    // return.
    keep(r.back(), nullptr);
}

void __zu_pop_scene(const char* file, int line) {
    auto& r = record();
    if (r.size() < 2) return;
    std::string below = r[r.size() - 2].name;
    __zu_pop_to(file, line, below.c_str(), false, nullptr, SLIDE_NORMAL, 0, 0);
}

void __zu_pop_scene_to_root(const char* file, int line) {
    auto& r = record();
    if (r.size() < 2) return;
    std::string root = r.front().name;
    __zu_pop_to(file, line, root.c_str(), false, nullptr, SLIDE_NORMAL, 0, 0);
}

void __zu_pop_scene_to_root_and_recreate(const char* file, int line) {
    auto& r = record();
    // A record with one entry goes on to __zu_pop_to(), which reports the failed pop, whereas the
    // two functions above return silently.
    if (r.empty()) return;
    std::string root = r.front().name;
    __zu_pop_to(file, line, root.c_str(), true, nullptr, SLIDE_NORMAL, 0, 0);
}

namespace {
void popToRootAndReplace(ZuScene* s, SLIDE_ARRAY kind, float d, float g) {
    auto& r = record();
    // An empty record gives an empty name, which __zu_pop_to() answers with its failure message
    // instead of a replace.
    std::string root = r.empty() ? std::string() : r.front().name;
    __zu_pop_to(g_last_scene_created_file, g_last_scene_created_fileline, root.c_str(), false, s, kind, d, g);
}
void popToAndReplace(const char* name, ZuScene* s, SLIDE_ARRAY kind, float d, float g) {
    __zu_pop_to(g_last_scene_created_file, g_last_scene_created_fileline, name, false, s, kind, d, g);
}
}  // namespace

void zu_pop_to_root_and_replace_from_normal(ZuScene* s) { popToRootAndReplace(s, SLIDE_NORMAL, 0, 0); }
void zu_pop_to_root_and_replace_from_left(ZuScene* s, float d, float g) { popToRootAndReplace(s, SLIDE_FROM_LEFT, d, g); }
void zu_pop_to_root_and_replace_from_right(ZuScene* s, float d, float g) { popToRootAndReplace(s, SLIDE_FROM_RIGHT, d, g); }
void zu_pop_to_root_and_replace_from_top(ZuScene* s, float d, float g) { popToRootAndReplace(s, SLIDE_FROM_TOP, d, g); }
void zu_pop_to_root_and_replace_from_bottom(ZuScene* s, float d, float g) { popToRootAndReplace(s, SLIDE_FROM_BOTTOM, d, g); }
void zu_pop_to_and_replace_from_normal(const char* n, ZuScene* s) { popToAndReplace(n, s, SLIDE_NORMAL, 0, 0); }
void zu_pop_to_and_replace_from_left(const char* n, ZuScene* s, float d, float g) { popToAndReplace(n, s, SLIDE_FROM_LEFT, d, g); }
void zu_pop_to_and_replace_from_right(const char* n, ZuScene* s, float d, float g) { popToAndReplace(n, s, SLIDE_FROM_RIGHT, d, g); }
void zu_pop_to_and_replace_from_top(const char* n, ZuScene* s, float d, float g) { popToAndReplace(n, s, SLIDE_FROM_TOP, d, g); }
void zu_pop_to_and_replace_from_bottom(const char* n, ZuScene* s, float d, float g) { popToAndReplace(n, s, SLIDE_FROM_BOTTOM, d, g); }

engine::Layer* __zu_find_scene_in_statck(const char* name) {
    if (!name) return nullptr;
    auto& r = record();
    for (size_t i = 0; i < r.size(); ++i) {
        if (r[i].name != name) continue;
        // The top entry has no stored scene, so the director is asked, and its scene counts only
        // if the name agrees. Lower entries answer with their kept instance.
        if (i + 1 == r.size()) {
            auto* running = dynamic_cast<ZuScene*>(Director::getInstance()->getRunningScene());
            return running && running->getSceneName() == std::string(name) ? running->getSceneLayer() : nullptr;
        }
        if (r[i].scene) return r[i].scene->getSceneLayer();
    }
    return nullptr;
}

std::string zu_get_scene_stack_string() {
    std::string s = kZuGbkStackHead;
    auto& r = record();
    for (size_t i = 0; i < r.size(); ++i) {
        if (i) s += " > ";
        s += r[i].name;
    }
    return s + kZuGbkStackTail;
}

std::vector<std::string> zu_get_scene_stack_name_array() {
    std::vector<std::string> names;
    for (auto& e : record()) names.push_back(e.name);
    return names;
}

const std::vector<PUSH_INFO>& __zu_scene_stack() { return record(); }

void __zu_scene_stack_reset() { zu_context().scenes.reset(); }

void zu_try_pop_scene(engine::Layer* layer) {
    Director* d = Director::getInstance();
    // Just a layer sitting directly in the running scene may trigger going back; calls from other
    // layers are ignored.
    if (!layer || layer->getParent() != d->getRunningScene()) return;
    // A screen underneath takes precedence over a registered back target, which is used only at
    // the root.
    if (record().size() >= 2) {
        g_last_scene_created_file = nullptr;
        g_last_scene_created_fileline = 0;
        __zu_pop_scene(nullptr, 0);
        return;
    }
    auto* scene = dynamic_cast<ZuScene*>(layer->getParent());
    if (!scene || !scene->isNeedBackToNewSceneWhenBackKey()) return;
    // The registered creator may yield no scene; the replace functions then do nothing.
    ZuScene* next = scene->getBackToScene();
    switch (scene->getBackSceneCloneArray()) {
        case SLIDE_NORMAL: zu_replace_scene_from_normal(next); break;
        case SLIDE_FROM_LEFT: zu_replace_scene_from_left(next, kBackSlideDuration, kBackSlideGap); break;
        case SLIDE_FROM_RIGHT: zu_replace_scene_from_right(next, kBackSlideDuration, kBackSlideGap); break;
        case SLIDE_FROM_TOP: zu_replace_scene_from_top(next, kBackSlideDuration, kBackSlideGap); break;
        case SLIDE_FROM_BOTTOM: zu_replace_scene_from_bottom(next, kBackSlideDuration, kBackSlideGap); break;
    }
}

void zu_reg_back_to_scene(engine::Layer* layer, ZuSceneCreator creator, SLIDE_ARRAY kind, const char* name) {
    if (!layer) return;
    auto* scene = dynamic_cast<ZuScene*>(layer->getParent());
    if (!scene) return;
    if (name && !*name) name = nullptr;
    auto* running = dynamic_cast<ZuScene*>(Director::getInstance()->getRunningScene());
    if (name && !running) return;
    // A registration without a name is global and can be replaced; a named one sticks. After an
    // unnamed call, a call naming the running scene takes over and clears the global flag, and a
    // further unnamed call then changes nothing.
    bool free = !scene->getBackSceneCloneSelector() || scene->isGlobalBackTo();
    bool matches = !name || (running && std::string(name) == running->getSceneName());
    if (free && matches) scene->setBackSceneClone(creator, kind, name == nullptr);
}

// ----- slide transitions ---------------------------------------------------------------------

void ZuTransitionSlideIn::enterOutgoing(engine::TransitionScene* t) {
    engine::Scene* out = t->getOutScene();
    // Called after the base transition's onEnter(), so that the leaving scene is also live during
    // the slide. The check avoids entering a scene twice.
    if (out && !out->isRunning()) out->onEnter();
}

void ZuTransitionSlideIn::drawClipped(engine::TransitionScene* t, engine::Renderer& renderer,
                                      const engine::AffineTransform& m, bool horizontal, float outLeft,
                                      float outRight, float outBottom, float outTop, float inLeft, float inRight,
                                      float inBottom, float inTop) {
    ZuScissorStack* clip = ZuScissorStack::shareZuScissorStack();
    // The clip stack must be empty here and again after the loop, so each clip set for a part has
    // to be closed before the next.
    clip->AssertIsNull();
    struct Part {
        engine::Scene* scene;
        float l, r, b, t;
    };
    Part out{t->getOutScene(), outLeft, outRight, outBottom, outTop};
    Part in{t->getInScene(), inLeft, inRight, inBottom, inTop};
    // Drawn from back to front: the scene that is on top comes second.
    Part order[2] = {t->isInSceneOnTop() ? out : in, t->isInSceneOnTop() ? in : out};
    for (const Part& p : order) {
        if (!p.scene) continue;
        // A missing scene is skipped before this call, which keeps set and close paired.
        s_set_clip_rect_full(p.scene, horizontal, p.l, p.r, p.b, p.t);
        p.scene->visit(renderer, m, true);
        s_close_clip_rect();
    }
    clip->AssertIsNull();
}

// Clip insets (h = half the gap): each scene's edge that faces the other is trimmed.
#define ZU_DEFINE_SLIDE(Name, Base, EdgeValue, Horizontal, OL, OR, OB, OT, IL, IR, IB, IT)               \
    Name* Name::create(float duration, engine::Scene* scene, float gap) {                                \
        auto* t = new Name();                                                                            \
        if (!t->initSlide(duration, scene, engine::TransitionSlideIn::Edge::EdgeValue)) {                \
            delete t;                                                                                    \
            return nullptr;                                                                              \
        }                                                                                                \
        t->halfGap_ = gap * 0.5f;                                                                        \
        t->autorelease();                                                                                \
        return t;                                                                                        \
    }                                                                                                    \
    void Name::onEnter() {                                                                               \
        engine::Base::onEnter();                                                                         \
        ZuTransitionSlideIn::enterOutgoing(this);                                                        \
    }                                                                                                    \
    void Name::visit(engine::Renderer& renderer, const engine::AffineTransform& m, bool) {              \
        const float h = halfGap_;                                                                        \
        ZuTransitionSlideIn::drawClipped(this, renderer, m, Horizontal, OL, OR, OB, OT, IL, IR, IB, IT); \
    }
// With a gap of 8, h is 4. Coming from the left, the new scene lies left of the old one, so 4 are
// trimmed from the old scene's left edge and 4 from the new scene's right edge, leaving a strip of
// 8 between them. The other three lines do the same for their own facing edges.
ZU_DEFINE_SLIDE(ZuTransitionSlideInL, TransitionSlideInL, Left, true, h, 0, 0, 0, 0, h, 0, 0)
ZU_DEFINE_SLIDE(ZuTransitionSlideInR, TransitionSlideInR, Right, true, 0, h, 0, 0, h, 0, 0, 0)
ZU_DEFINE_SLIDE(ZuTransitionSlideInT, TransitionSlideInT, Top, false, 0, 0, 0, h, 0, 0, h, 0)
ZU_DEFINE_SLIDE(ZuTransitionSlideInB, TransitionSlideInB, Bottom, false, 0, 0, h, 0, 0, 0, 0, h)
#undef ZU_DEFINE_SLIDE
