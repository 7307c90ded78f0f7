/*
 * Follows the framework through one run: zu_init puts its own scheduler into the director and sets
 * global defaults, and zu_shutdown undoes what the run set. The tests drive frames through the
 * fixture and read the effects from the director, the recording audio back end and the global
 * getters. Much of this state is shared by the whole process, so what one test leaves set could
 * change the next.
 */
#include <gtest/gtest.h>

#include "ZuFixture.h"
#include "ZuScene.h"
#include "bridge/ZuBridgeSettings.h"
#include "engine/core/Scheduler.h"

namespace {

class ZuInit : public zutest::ZuFixture {};

TEST_F(ZuInit, RunsOnceInstallingTheFrameClamp) {
    engine::Scheduler* before = director()->getScheduler();
    zu_init();
    engine::Scheduler* installed = director()->getScheduler();
    EXPECT_NE(installed, before);
    EXPECT_NE(dynamic_cast<MyScheduler*>(installed), nullptr);
    EXPECT_TRUE(s_zu_init_called);
    EXPECT_EQ(audio_->count("playEffect", "music/nothing2play.wav"), 1);
    EXPECT_TRUE(boxes().empty());  // the character-set check passes here
    // This default belongs to the whole process; the fixture saved the earlier one before the test
    // and puts it back in TearDown.
    EXPECT_EQ(engine::Texture2D::defaultAlphaPixelFormat(), engine::PixelFormat::RGBA4444);
    EXPECT_FALSE(director()->isDisplayStats());

    zu_init();
    zu_view_size();
    EXPECT_EQ(director()->getScheduler(), installed);
    EXPECT_EQ(audio_->count("playEffect", "music/nothing2play.wav"), 1);
}

TEST_F(ZuInit, ActionsStillRunOnTheNewScheduler) {
    zu_init();
    auto* scene = engine::Scene::create();
    runScene(scene);
    int calls = 0;
    // 0.05 s is three frames of 1/60 s, and ten are run, so a callback that repeated would be
    // counted more than once.
    zu_scheduleOnce(scene, 0.05f, nullptr, [&](engine::Ref*) { ++calls; }, nullptr);
    frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ZuInit, TimersOfNodesMadeBeforeStartUpKeepRunning) {
    auto* scene = engine::Scene::create();
    runScene(scene);
    int ticks = 0;
    float last = 0;
    // The timer is registered while the first scheduler is still in place, so it only goes on
    // ticking if zu_init carries it over to the new one.
    scene->schedule([&](float dt) { ++ticks, last = dt; }, "early");
    zu_init();
    frames(3);
    EXPECT_EQ(ticks, 3);
    frame(5.0f);  // a stall runs as one normal frame for them too
    EXPECT_EQ(ticks, 4);
    EXPECT_FLOAT_EQ(last, kZuNormalFrameTime);
}

TEST_F(ZuInit, ExpansionFilesSkipTheAudioWarmUp) {
    zu_setApkUsingExtention(1);
    zu_init();
    // The flag is global, so it is put back as soon as zu_init has run.
    zu_setApkUsingExtention(0);
    EXPECT_EQ(audio_->count("playEffect", "music/nothing2play.wav"), 0);
}

// The limit itself still passes: 0.2 s goes through unchanged, while 0.21 s and 5 s both become
// 1/60 s. The long frame is replaced, not cut down to the limit.
TEST(ZuMyScheduler, LongFramesRunAsOneNormalFrame) {
    const struct {
        float in, out;
    } cases[] = {{0.2f, 0.2f}, {0.21f, 0.016666668f}, {5.0f, 0.016666668f}, {0.016f, 0.016f}};
    auto* s = new MyScheduler();
    float got = -1;
    int target = 0;
    s->scheduleUpdate(&target, 0, false, [&](float dt) { got = dt; });
    for (const auto& c : cases) {
        s->update(c.in);
        EXPECT_FLOAT_EQ(got, c.out) << c.in;
    }
    // The callback writes to a local variable, so it is taken off before the scheduler's last
    // reference goes.
    s->unscheduleUpdate(&target);
    s->release();
}

// Whatever one run of the framework set, the next run starts without it.
int g_hookRuns = 0;
// A plain function with a global counter, because zu_atexit takes a function pointer and a
// capturing lambda does not convert to one.
void countHook(void*) { ++g_hookRuns; }

// Only the name matters, to tell it from the default "sandbox"; the requests do nothing and never
// answer their delegate.
class RecordingStore : public ZuIAPBackend {
public:
    const char* name() const override { return "test"; }
    void purchase(const std::string&, ZuIAPDelegate*) override {}
    void getInfo(const std::set<std::string>&, ZuIAPDelegate*) override {}
};

// Each setting is first moved off its start value, so that finding the start value after the
// shutdown proves a reset.
TEST_F(ZuInit, ShutdownRunsTheHooksOnceAndTheNextRunStartsFresh) {
    zu_init();
    zu_srand(5);
    __zu_layout_settings().keyTipsShown = true;
    zu_set_share_url_android("Other", "https://example.org/");
    zu_bridge_settings_set_overrides({{"store_number", "77"}});
    zu_iap_set_backend(std::make_unique<RecordingStore>());
    // Uses up a count in this run, so the "1" read after the shutdown means that counting began
    // again.
    zu_get_touch_counter(nullptr);
    zu_set_first_scene_stack_item(ZuScene::create("first", engine::Layer::create(), nullptr));
    ASSERT_EQ(zu_get_scene_stack_name_array().size(), 1u);
    g_hookRuns = 0;
    zu_atexit(countHook, nullptr);

    zu_shutdown();
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_FALSE(s_zu_init_called);
    EXPECT_EQ(__zu_rand_table(0), 0x9a319039u) << "the generator is back to its classic table";
    EXPECT_FALSE(__zu_layout_settings().keyTipsShown);
    EXPECT_STREQ(zu_get_share_url(), "");
    EXPECT_EQ(zu_bridge_settings().store_number, ZuBridgeSettings::defaults().store_number);
    EXPECT_STREQ(zu_iap_backend()->name(), "sandbox");
    EXPECT_STREQ(zu_get_touch_counter(nullptr), "1");
    EXPECT_TRUE(zu_get_scene_stack_name_array().empty());
    zu_shutdown();
    EXPECT_EQ(g_hookRuns, 1) << "a hook runs in the run it was added to only";
}

}  // namespace
