/*
 * Checks csMire, a node of blob sprites whose picture, turn and opacity come from the shared
 * random generator. The tests predict these values by saving the generator's state, making the
 * same draws in the same order, and restoring the state before the node makes its own. A draw
 * added, dropped or reordered in the node therefore breaks the predictions. Actions are checked by
 * running frames until they have ended and reading the final state of each blob.
 */
#include "csDataBase/csMire.h"

#include <cstdio>
#include <set>
#include <string>

#include "BoardDrawFixture.h"
#include "engine/actions/FadeTo.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class csMireTest : public drawtest::BoardDrawFixture {};

struct BlobDraw {
    std::string name;
    float rotation;
    uint8_t opacity;
};

// What a node built now will draw, read from a copy of the generator's state.
std::vector<BlobDraw> nextBlobs() {
    zu_save_rand_seed();
    std::vector<BlobDraw> out;
    for (int i = 0; i < csMire::blobCount; ++i) {
        char name[32];
        // The remainder 0 to 2 plus 9 picks picture 09, 10 or 11.
        std::snprintf(name, sizeof name, "p12-%02d.png", static_cast<int>(zu_rand() % 3 + 9));
        float rotation = static_cast<float>(zu_rand() % 360);
        // Maps draws 0..59 to 196..255. Draws 60..63 go past the top and wrap: 60 - 60 + 256 = 256
        // becomes 0, and 63 becomes 3.
        int opacity = (static_cast<int>(zu_rand() & 63) - 60 + 256) % 256;
        out.push_back({name, rotation, static_cast<uint8_t>(opacity)});
    }
    // Without this the node would continue after the predicted draws and get other values.
    zu_restore_rand_seed();
    return out;
}

TEST_F(csMireTest, BlobsAreDrawnPictureTurnAndOpacityAtFourFixedPoints) {
    const unsigned seed = 20261225;
    std::printf("seed %u\n", seed);
    zu_srand(seed);
    const Vec2 points[] = {{25, 55}, {55, 25}, {25, 25}, {55, 55}};
    int faint = 0;
    std::set<std::string> names;
    for (int n = 0; n < 40; ++n) {
        AutoreleasePool::Scope pool;
        // Has to come directly before create: any draw in between would shift the sequence.
        std::vector<BlobDraw> want = nextBlobs();
        csMire* m = csMire::create();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getContentSize(), Size(80, 80));
        EXPECT_EQ(m->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FALSE(m->isIgnoreAnchorPointForPosition());
        for (int i = 0; i < csMire::blobCount; ++i) {
            Sprite* b = m->getBlob(i);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getPosition(), points[i]);
            EXPECT_EQ(b->getFrameName(), want[i].name);
            EXPECT_EQ(b->getRotation(), want[i].rotation);
            EXPECT_EQ(b->getOpacity(), want[i].opacity);
            EXPECT_TRUE(b->getOpacity() >= 196 || b->getOpacity() <= 3);
            faint += b->getOpacity() <= 3 ? 1 : 0;
            names.insert(b->getFrameName());
        }
    }
    // The exact set also requires each picture to turn up at least once over the forty nodes; the
    // fixed seed makes that repeatable.
    EXPECT_EQ(names, (std::set<std::string>{"p12-09.png", "p12-10.png", "p12-11.png"}));
    EXPECT_GT(faint, 0) << "draws 60..63 wrap to a nearly clear blob";
}

TEST_F(csMireTest, TwoNodesDifferButShareTheBlobPoints) {
    zu_srand(7);
    csMire* a = csMire::create();
    csMire* b = csMire::create();
    bool differ = false;
    for (int i = 0; i < csMire::blobCount; ++i) {
        EXPECT_EQ(a->getBlob(i)->getPosition(), b->getBlob(i)->getPosition());
        // One differing turn is enough, since two blobs may draw the same angle by chance. The
        // second node differs because it continues the sequence and the seed is not set again.
        differ = differ || a->getBlob(i)->getRotation() != b->getBlob(i)->getRotation();
    }
    EXPECT_TRUE(differ);
    EXPECT_EQ(csMire::blobPositions()[1], Vec2(55, 25));
}

TEST_F(csMireTest, ACopyOfTheActionRunsOnEveryBlob) {
    Scene* s = runScene(Scene::create());
    csMire* m = csMire::create();
    s->addChild(m);
    Action* fade = FadeTo::create(0.2f, 0);
    // The caller gets back the action it passed in, while the blobs run copies, since one action
    // object can serve only one target at a time.
    EXPECT_EQ(m->runCAction(fade), fade);
    EXPECT_EQ(m->runCAction(nullptr), nullptr);
    for (int i = 0; i < 15; ++i) frame();
    for (int i = 0; i < csMire::blobCount; ++i) EXPECT_EQ(m->getBlob(i)->getOpacity(), 0) << i;
}

TEST_F(csMireTest, StopMeFlingsBlobsSidewaysAndDownFurtherFromHigherUp) {
    Scene* s = runScene(Scene::create());
    struct Case {
        float y;
        float drop;
    } cases[] = {{1000, -950}, {100, -500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        csMire* m = csMire::create();
        // Set before stopMe, because the length of the fall depends on the node's height.
        m->setPosition(300, c.y);
        s->addChild(m);
        Vec2 start[csMire::blobCount];
        float turn0[csMire::blobCount];
        for (int i = 0; i < csMire::blobCount; ++i) {
            start[i] = m->getBlob(i)->getPosition();
            turn0[i] = m->getBlob(i)->getRotation();
        }
        // The draws stopMe will make: per blob a sideways distance, then a spin direction.
        zu_save_rand_seed();
        float side[csMire::blobCount], spin[csMire::blobCount];
        for (int i = 0; i < csMire::blobCount; ++i) {
            // The distance lies between 30 and 279, to the right for even blobs and to the left
            // for odd ones. It is never zero, which the strict comparisons at the end rely on.
            side[i] = (i % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(zu_rand() % 250 + 30);
            // One bit of the draw chooses the direction; 3600 degrees are ten full turns.
            spin[i] = (zu_rand() & 0x80) ? 3600.0f : -3600.0f;
        }
        // Must come before stopMe, so that it makes the very draws just predicted.
        zu_restore_rand_seed();
        m->stopMe();
        for (int i = 0; i < 20; ++i) frame();
        for (int i = 0; i < csMire::blobCount; ++i) {
            Sprite* b = m->getBlob(i);
            EXPECT_NEAR(b->getPositionX(), start[i].x + side[i], 0.01) << i;
            EXPECT_NEAR(b->getPositionY(), start[i].y + c.drop, 0.01) << i;
            // The rotation is not reduced to 0..360: a blob that starts at 90 ends at 3690 or
            // -3510.
            EXPECT_NEAR(b->getRotation(), turn0[i] + spin[i], 0.01) << i;
            // With no action left, the values just compared are final and not a point on the way.
            EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
        }
        EXPECT_GT(m->getBlob(0)->getPositionX(), start[0].x) << "even blobs go right";
        EXPECT_LT(m->getBlob(1)->getPositionX(), start[1].x) << "odd blobs go left";
        m->removeFromParent();
    }
}

TEST_F(csMireTest, WithoutItsPicturesThereIsNoNode) {
    drawtest::dropGameSheets();
    EXPECT_EQ(csMire::create(), nullptr);
    drawtest::useGameSheets();
}

}  // namespace
