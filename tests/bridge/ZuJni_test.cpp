#include <gtest/gtest.h>

#include "bridge/ZuJni.h"

TEST(ZuJniSig, Placeholder) { EXPECT_TRUE(true); }
