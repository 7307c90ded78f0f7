/*
 * Checks that an autoreleased object stays counted and pooled while its scope is open, and is gone
 * once that scope closes.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

using namespace engine;

TEST(Ref, AutoreleasedObjectLivesUntilItsPoolDrains) {
    int64_t before = Ref::liveCount();
    {
        AutoreleasePool::Scope scope;
        Ref* r = (new Ref())->autorelease();
        EXPECT_EQ(Ref::liveCount(), before + 1);
        EXPECT_TRUE(AutoreleasePool::current().contains(r));
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
