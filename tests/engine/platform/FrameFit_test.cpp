// Where the picture goes in a window: all of a window from 4:3 to 16:9, the whole design with
// bars in anything squarer or longer.
#include <gtest/gtest.h>

#include "engine/platform/FrameFit.h"

using engine::FrameFit;
using engine::fitFrame;

// Each row gives the window size and the rectangle fitFrame must return for a 768x1280 design. For
// 390x844 the width decides: 390 * 1280 / 768 = 650 high, and the 194 left over split into 97
// above and 97 below. For 1440x900 the height decides: 900 * 768 / 1280 = 540 wide, leaving 450 on
// each side. The 400x1200 strip pins the rounding: 666.67 becomes 667, while half of the remaining
// 533 drops to 266.
TEST(FrameFit, PhoneShapesTakeTheWholeWindowOthersTheWholeDesignWithBars) {
    struct Case {
        const char* what;
        int w, h;
        FrameFit expected;
    };
    const Case cases[] = {
        {"the design's own shape", 768, 1280, {0, 0, 768, 1280}},
        {"a 10:16 phone", 800, 1280, {0, 0, 800, 1280}},
        {"a 3:4 tablet, the squarest shape", 768, 1024, {0, 0, 768, 1024}},
        {"9:16, the longest shape", 720, 1280, {0, 0, 720, 1280}},
        {"a 9:19.5 phone: bars above and below", 390, 844, {0, 97, 390, 650}},
        {"a landscape laptop window: bars left and right", 1440, 900, {450, 0, 540, 900}},
        {"a square window", 1000, 1000, {200, 0, 600, 1000}},
        {"a strip longer than any phone: bars above and below", 400, 1200, {0, 266, 400, 667}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameFit f = fitFrame(c.w, c.h, 768, 1280);
        EXPECT_EQ(f.x, c.expected.x);
        EXPECT_EQ(f.y, c.expected.y);
        EXPECT_EQ(f.width, c.expected.width);
        EXPECT_EQ(f.height, c.expected.height);
    }
}

TEST(FrameFit, ALandscapeDesignMeasuresShapesAlongItsLongSide) {
    FrameFit phone = fitFrame(1280, 720, 1280, 768);
    EXPECT_EQ(phone.width, 1280);
    EXPECT_EQ(phone.height, 720);
    // An upright window has the wrong direction for this design, so the width decides: 800 * 768 /
    // 1280 = 480 high, with (1200 - 480) / 2 = 360 below the picture.
    FrameFit portraitWindow = fitFrame(800, 1200, 1280, 768);
    EXPECT_EQ(portraitWindow.width, 800);
    EXPECT_EQ(portraitWindow.height, 480);
    EXPECT_EQ(portraitWindow.y, 360);
}

// A zero side gives no ratio to fit by, so the window's size must come back unchanged whichever of
// the two is empty.
TEST(FrameFit, AnEmptyWindowOrDesignGivesTheWindowAsItIs) {
    FrameFit f = fitFrame(0, 0, 768, 1280);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.height, 0);
    f = fitFrame(1440, 900, 0, 0);
    EXPECT_EQ(f.width, 1440);
    EXPECT_EQ(f.height, 900);
}
