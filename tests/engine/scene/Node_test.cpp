/*
 * Checks how a node tree orders its drawing, survives changes made while it is walked, maps
 * points, cascades colour, runs timers and dumps itself. Probe nodes write their enter, draw, exit
 * and cleanup events to one log held by the fixture, so a test can compare the order of events as
 * a list of strings. Drawing tests hand a scene to runScene, clear the log and step one frame. The
 * transform, cascade and lookup tests use loose nodes with no running scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Json.h"
#include "engine/scene/LayerColor.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Records its life-cycle events into a shared log and can run a hook on enter/draw.
class Probe : public Node {
public:
    // The probe is autoreleased, so it must be added to a parent or retained before the pool
    // drains. It borrows `log`, which must outlive it; a null log just turns recording off.
    static Probe* create(const std::string& name, std::vector<std::string>* log) {
        auto* p = new Probe();
        p->setName(name);
        p->log_ = log;
        p->autorelease();
        return p;
    }
    // The base call comes first, so the hook sees a node that has already entered. Logging before
    // the hook puts "enter" ahead of whatever the hook causes.
    void onEnter() override {
        Node::onEnter();
        if (log_) log_->push_back("enter " + name_);
        if (onEnterHook) onEnterHook(this);
    }
    void onExit() override {
        Node::onExit();
        if (log_) log_->push_back("exit " + name_);
    }
    void cleanup() override {
        Node::cleanup();
        if (log_) log_->push_back("cleanup " + name_);
    }
    // The draw is logged before the hook runs, so a node that removes itself here shows "draw"
    // before its "exit" and "cleanup".
    void draw(Renderer&, const AffineTransform&) override {
        if (log_) log_->push_back("draw " + name_);
        if (onDrawHook) onDrawHook(this);
    }
    std::function<void(Probe*)> onEnterHook, onDrawHook;

private:
    std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public EngineFixture {
protected:
    // Outlives the scene: nodes still log while the fixture tears the director down.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(NodeTest, ChildrenDrawByZThenArrival) {
    Scene* s = Scene::create();
    s->addChild(Probe::create("b0", &log), 0);
    s->addChild(Probe::create("a-1", &log), -1);
    s->addChild(Probe::create("c0", &log), 0);
    s->addChild(Probe::create("d5", &log), 5);
    // Added last at z 0, so arrival alone would draw it after c0; the later change to -2 must
    // bring it in front of a-1.
    Node* moved = Probe::create("e0-then-minus2", &log);
    s->addChild(moved, 0);
    runScene(s);
    moved->setLocalZOrder(-2);
    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"draw e0-then-minus2", "draw a-1", "draw b0", "draw c0", "draw d5"}));
}

TEST_F(NodeTest, ReorderAtSameZGoesAfterItsPeers) {
    Scene* s = Scene::create();
    Node* first = Probe::create("first", &log);
    s->addChild(first, 1);
    s->addChild(Probe::create("second", &log), 1);
    runScene(s);
    // The z value does not change, but the call still counts as a new arrival, so `first` moves
    // behind `second`.
    s->reorderChild(first, 1);
    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"draw second", "draw first"}));
}

TEST_F(NodeTest, RemovingASiblingDuringEnterIsSafeAndDeferred) {
    Scene* s = Scene::create();
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    Probe* c = Probe::create("c", &log);
    // Removal drops the parent's reference, so this one keeps `b` valid for the getParent check
    // after it.
    RefPtr<Node> keepB(b);
    s->addChild(a);
    s->addChild(b);
    s->addChild(c);
    a->onEnterHook = [b](Probe*) { b->removeFromParent(); };
    runScene(s);
    EXPECT_EQ(s->getChildrenCount(), 2u);
    EXPECT_EQ(s->getChildByName("b"), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    // b never entered: it was removed before the walk reached it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter b"), 0);
    // Exactly one entry for `c` shows that the walk neither skipped nor repeated a sibling after
    // `b` dropped out.
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter c"), 1);
    frame();
    // Looks at the child list itself, which must no longer hold a leftover slot for `b` once a
    // frame has passed.
    EXPECT_EQ(s->getChildren().size(), 2u);
}

TEST_F(NodeTest, NodeRemovingItselfWhileDrawnSurvivesTheWalk) {
    Scene* s = Scene::create();
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    s->addChild(a);
    s->addChild(b);
    runScene(s);
    // Taken once the scene is running, so the drop of one measured below comes from the drawn
    // frame alone.
    int64_t live = Ref::liveCount();
    // The hook is stored in the very node it removes, so the walk has to keep that node alive
    // until its draw returns.
    a->onDrawHook = [](Probe* self) { self->removeFromParent(); };
    log.clear();
    frame();  // a draws, removes itself and is freed after the walk; b still draws
    EXPECT_EQ(log, (std::vector<std::string>{"draw a", "exit a", "cleanup a", "draw b"}));
    EXPECT_EQ(Ref::liveCount(), live - 1);
    EXPECT_EQ(s->getChildrenCount(), 1u);
}

TEST_F(NodeTest, ReaddingADetachedChildDuringTheWalkKeepsOneSlot) {
    Scene* s = Scene::create();
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    s->addChild(a);
    s->addChild(b);
    runScene(s);
    a->onDrawHook = [s, b](Probe*) {
        // Removal gives up the parent's reference, so `b` needs one of its own until addChild
        // takes it again. The release below balances this.
        b->retain();
        b->removeFromParent();
        s->addChild(b, 3);
        b->release();
    };
    frame();
    // Without this, every later frame would detach and add `b` again.
    a->onDrawHook = nullptr;
    // Two, not three: the slot `b` left behind during the walk must not stay beside its new one.
    EXPECT_EQ(s->getChildren().size(), 2u);
    EXPECT_EQ(b->getParent(), s);
    EXPECT_EQ(b->getLocalZOrder(), 3);
}

// The test table fills this struct by position, so a change in field order must be made in every
// row too. `expectedWorld` holds for a node with no parent.
struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 local, expectedWorld;
};

// A local point is taken relative to the anchor, scaled, rotated and moved to the position. For
// the scale row the anchor lies at (50, 25), so (0, 0) gives x = (0 - 50) * 2 + 100 = 0 and y = (0
// - 25) * 3 + 100 = 25. In the 180 degree row (-10, -10) turns into (10, 10) and lands on (60,
// 60). With y pointing up, a clockwise quarter turn takes (1, 0) to (0, -1).
TEST_F(NodeTest, NodeToWorldFollowsAnchorScaleAndClockwiseRotation) {
    const TransformCase cases[] = {
        {"plain translation", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {0, 0}, {10, 20}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {50, 75}},
        {"ignored anchor puts the corner at the position", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {0, 0}, {100, 100}},
        {"scale about the anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {0, 0}, {0, 25}},
        {"90 degrees clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"rotation about a centred anchor", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 180, false, {0, 0}, {60, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-4);
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-4);
        // Going back must give the starting point, which checks the inverse transform on the same
        // row.
        Vec2 back = n->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
    }
}

TEST_F(NodeTest, NestedTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 0));
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(Vec2(10, 10));
    parent->addChild(child);
    // The child's offset comes first, (1, 1) + (10, 10) = (11, 11); the parent then doubles it to
    // (22, 22) and adds (100, 0), giving (122, 22).
    Vec2 w = child->convertToWorldSpace(Vec2(1, 1));
    EXPECT_FLOAT_EQ(w.x, 122);
    EXPECT_FLOAT_EQ(w.y, 22);
    // The bounding box is in the parent's space, so the parent's scale and position do not show in
    // it.
    Rect box = child->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(10, 10));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // The parent's 128 was set before cascading was enabled, so enabling it must refresh the
    // child. In whole numbers, 200 * 128 / 255 = 100.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // Cascading changes only the displayed colour; the child's own one stays white.
    EXPECT_EQ(child->getColor(), Color3B::white());
}

TEST_F(NodeTest, LookupByTagAndNameAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    parent->addChild(a, 0, 7);
    Node* b = Node::create();
    parent->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, TimersPauseWhileTheNodeIsOffStage) {
    Scene* s = Scene::create();
    Node* n = Node::create();
    RefPtr<Node> keepScene(s), keepNode(n);  // frames drain the pool before they are owned
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    frames(3);
    EXPECT_EQ(ticks, 0) << "a node that is not running waits";
    s->addChild(n);
    runScene(s);
    frames(3);
    // Keeps the count so far as a base, so the later checks can be exact.
    int running = ticks;
    EXPECT_GE(running, 3);
    n->retain();
    // Passing false skips the cleanup, so the timer is paused but kept; a plain removeFromParent
    // at the end drops it.
    n->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(ticks, running) << "exit pauses";
    s->addChild(n);
    n->release();
    // Two frames give exactly two ticks, so the three frames spent off stage are not made up for.
    frames(2);
    EXPECT_EQ(ticks, running + 2) << "re-entering resumes";
    n->removeFromParent();  // with cleanup: the timer is gone for good
    EXPECT_FALSE(n->isScheduled("tick"));
}

TEST_F(NodeTest, TreeDumpListsChildrenWithTheirFields) {
    Scene* s = Scene::create();
    s->setName("root");
    LayerColor* l = LayerColor::create(Color4B(1, 2, 3, 4), 10, 20);
    l->setName("swatch");
    l->setTag(42);
    s->addChild(l, 3);
    JsonWriter out;
    s->writeTree(out);
    const std::string& json = out.str();
    // Searching for single fields leaves their order and the rest of the dump free to change, but
    // the spacing after colons and commas must stay as it is here.
    EXPECT_NE(json.find("\"name\": \"swatch\""), std::string::npos);
    EXPECT_NE(json.find("\"tag\": 42"), std::string::npos);
    EXPECT_NE(json.find("\"z\": 3"), std::string::npos);
    EXPECT_NE(json.find("\"color\": [1, 2, 3, 4]"), std::string::npos);
    EXPECT_NE(json.find("\"size\": [10, 20]"), std::string::npos);
}
