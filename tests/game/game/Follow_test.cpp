// A trail follows a flying piece until its own sequence ends it. A screen that goes before then
// (the level ends, the player leaves) takes the trail and the piece with it: the follow must not
// keep them alive.
#include "game/Follow.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "tests/zuveno/ZuFixture.h"

namespace {

using FollowTest = zutest::ZuFixture;

// A screen with a piece and a trail that follows it for `life` seconds, as the game's effects
// make them. Returns the trail.
engine::Node* trailOn(engine::Scene* screen, float life) {
    engine::Node* piece = engine::Node::create();
    engine::Node* trail = engine::Node::create();
    screen->addChild(piece);
    screen->addChild(trail);
    Follow* f = Follow::create(trail, piece);
    trail->runAction(engine::Sequence::create(engine::DelayTime::create(life), f->removeAction(),
                                              engine::RemoveSelf::create()));
    piece->runAction(engine::MoveBy::create(life, engine::Vec2(100, 0)));
    return trail;
}

TEST_F(FollowTest, TheTrailKeepsToThePieceAndEndsWithItsSequence) {
    engine::Scene* screen = runScene(engine::Scene::create());
    engine::Node* trail = trailOn(screen, 0.5f);
    frames(15);
    EXPECT_EQ(Follow::liveCount(), 1u);
    EXPECT_GT(trail->getPosition().x, 0.0f) << "the trail moves with the piece";
    frames(30);
    EXPECT_EQ(Follow::liveCount(), 0u);
}

TEST_F(FollowTest, AScreenThatGoesFirstTakesTrailAndPieceWithIt) {
    const int64_t before = engine::Ref::liveCount();
    {
        engine::Scene* screen = runScene(engine::Scene::create());
        trailOn(screen, 5.0f);
        frames(10);
        ASSERT_EQ(Follow::liveCount(), 1u);
        // The next screen replaces this one long before the trail's five seconds are up.
        director()->replaceScene(engine::Scene::create());
        frames(3);
    }
    EXPECT_EQ(Follow::liveCount(), 0u);
    // Only the new screen is left of what was made here.
    EXPECT_EQ(engine::Ref::liveCount(), before + 1);
}

}  // namespace
