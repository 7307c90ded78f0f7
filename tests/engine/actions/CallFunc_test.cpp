/*
 * Checks the actions that call a plain function, a function taking the node, or a member function
 * with one stored argument. Screen records what reaches it in vectors, so a test builds calls,
 * runs them through a node or by execute(), and compares the vectors. The later tests cover
 * argument copying, how long a target is kept alive, and the inputs that creation refuses.
 */
#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

// A Ref-derived class with a second base, so that member pointers need a this-adjustment.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void onSomething() {}
    // Read back as 7 after the calls, to show that a member call with a wrong this-adjustment has
    // not written over the Listener part.
    int listenerData = 7;
};

class Screen : public Node, public Listener {
public:
    static Screen* create() {
        auto* s = new Screen();
        s->init();
        s->autorelease();
        return s;
    }
    virtual void pick(int v) { got.push_back(v); }
    void name(std::string s) { names.push_back(std::move(s)); }
    void take(Node* n) { nodes.push_back(n); }
    void flag(bool b) { flags.push_back(b); }
    // The cast wraps with a 32-bit int: 4000000000 is stored as -294967296, and the test applies
    // the same cast to its expected value.
    void count(unsigned u) { got.push_back(static_cast<int>(u)); }
    void grow(float f) { sizes.push_back(f); }
    // Calls back one of its own float members: a member-pointer argument.
    void apply(void (Screen::*fn)(float)) { (this->*fn)(2.5f); }
    std::vector<int> got;
    std::vector<bool> flags;
    std::vector<float> sizes;
    std::vector<std::string> names;
    std::vector<Node*> nodes;
};

class LateScreen : public Screen {
public:
    static LateScreen* create() {
        auto* s = new LateScreen();
        s->init();
        s->autorelease();
        return s;
    }
    // The factor 100 tells the override from the base: 3 arrives as 300 here but would arrive as 3
    // through Screen::pick.
    void pick(int v) override { got.push_back(v * 100); }
};

class CallFuncTest : public ActionTest {};

TEST_F(CallFuncTest, CallsRunOnceWhenStepped) {
    Node* n = addNode();
    int plain = 0;
    Node* seen = nullptr;
    n->runAction(CallFunc::create([&] { ++plain; }));
    n->runAction(CallFuncN::create([&](Node* self) { seen = self; }));
    // One frame is enough for both calls; the other two would expose a second run.
    frames(3);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(seen, n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CallFuncTest, AMemberCallReachesVirtualOverridesThroughASecondBase) {
    LateScreen* s = LateScreen::create();
    scene_->addChild(s);
    Node* n = addNode();
    n->runAction(Sequence::create(CallMember<int>::create(s, &Screen::pick, 3),
                                  CallMember<std::string>::create(s, &Screen::name, std::string("csMain")),
                                  CallMember<Node*>::create(s, &Screen::take, n)));
    frames(1);
    EXPECT_EQ(s->got, std::vector<int>{300});
    EXPECT_EQ(s->names, std::vector<std::string>{"csMain"});
    EXPECT_EQ(s->nodes, std::vector<Node*>{n});
    EXPECT_EQ(s->listenerData, 7);
}

TEST_F(CallFuncTest, ArgumentsOfEveryKindTheGameUsesArePassedThrough) {
    Screen* s = Screen::create();
    using FloatMember = void (Screen::*)(float);
    CallMember<bool>::create(s, &Screen::flag, true)->execute();
    CallMember<unsigned>::create(s, &Screen::count, 4000000000u)->execute();
    CallMember<FloatMember>::create(s, &Screen::apply, &Screen::grow)->execute();
    EXPECT_EQ(s->flags, std::vector<bool>{true});
    EXPECT_EQ(s->got, std::vector<int>{static_cast<int>(4000000000u)});
    EXPECT_EQ(s->sizes, std::vector<float>{2.5f});
}

TEST_F(CallFuncTest, TheArgumentIsCopiedAtCreationAndClonesCarryIt) {
    Screen* s = Screen::create();
    int v = 5;
    CallMember<int>* c = CallMember<int>::create(s, &Screen::pick, v);
    // Changed after creation, so a call that kept a reference to v would record 9 instead of 5.
    v = 9;
    c->execute();
    c->clone()->execute();
    c->reverse()->execute();
    EXPECT_EQ(s->got, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(c->getTargetObject(), s);
}

TEST_F(CallFuncTest, TheTargetStaysAliveUntilTheCallHasRun) {
    // Taken before the node exists, so the final comparison covers the node and its actions as
    // well as the screen.
    int64_t live = Ref::liveCount();
    Node* n = addNode();
    int seenGot = -1;
    {
        Screen* s = new Screen();  // our reference only
        s->init();
        n->runAction(Sequence::create(DelayTime::create(0.1f), CallMember<int>::create(s, &Screen::pick, 1),
                                      CallFunc::create(s, [s, &seenGot] { seenGot = static_cast<int>(s->got.size()); })));
        s->release();  // the actions keep it
    }
    // Ten frames are about 0.167 s, past the 0.1 s delay.
    frames(10);
    EXPECT_EQ(seenGot, 1);
    n->removeFromParent();
    director_->mainLoop(kFrame);  // drains the frame pool
    EXPECT_EQ(Ref::liveCount(), live);
}

TEST_F(CallFuncTest, ATargetedCallNeedsATargetAndAMember) {
    EXPECT_EQ(CallMember<int>::createWith(nullptr, nullptr, 1), nullptr);
    Screen* s = Screen::create();
    EXPECT_EQ(CallMember<int>::createWith(s, nullptr, 1), nullptr);
    EXPECT_EQ(CallFuncN::create(nullptr, [](Node*) {}), nullptr);
    // An empty std::function is refused at creation, before it could throw when called.
    EXPECT_EQ(CallFuncN::create(std::function<void(Node*)>()), nullptr);
}

}  // namespace
}  // namespace actiontest
