/*
 * Tests music and effect playback through three backends: a recorder that lists the calls it gets,
 * the real mixer on a dummy device, and the silent fallback. The fixture writes small sound files
 * to a temporary folder and points the file lookup there, so names like "music/short.wav" resolve
 * without shipped assets. The engine is a singleton that picks its backend from the environment,
 * so it is ended after each test and the next one starts afresh. Failures are judged by return
 * values together with the number of captured log lines.
 */
#include "engine/io/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/io/FileUtils.h"
#include "engine/io/RecordingAudioBackend.h"
#include "engine/io/SdlMixerAudioBackend.h"
#include "tests/engine/io/LogCapture.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TempDir;

namespace {

// A mono 16-bit PCM tone of `seconds` at 44.1 kHz.
void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 44100;
    // One second gives 44100 samples and, at two bytes each, 88200 data bytes.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // Writes the bytes in the machine's own order, which matches the little-endian WAV layout on
    // the usual platforms.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header contributes 36.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, followed by the bytes per sample frame and the bits per sample; the three
    // must agree with mono 16-bit data.
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) {
        // Going through int16_t keeps the bit pattern of negative samples, since converting a
        // negative double straight to an unsigned type is undefined. The peak of 8000 stays well
        // inside the 16-bit range.
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))));
    }
}

class AudioEngineTest : public ::testing::Test {
protected:
    // The driver is set before a test first touches the engine, because that is when a device is
    // opened. The last argument 0 keeps a driver already chosen in the environment.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real sound card in tests
        std::filesystem::create_directories(assets_.file("music"));
        writeTone(assets_.file("music/beijing.wav"), 1.0);
        writeTone(assets_.file("music/short.wav"), 0.05);
        writeTone(assets_.file("music/move_bad.wav"), 0.1);
        // Present on disk but not decodable, which separates a broken file from a missing one.
        std::ofstream(assets_.file("music/broken.wav"), std::ios::binary) << "RIFF, but nothing after it";
        FileUtils::getInstance()->setResourceRoot(assets_.path());
    }
    void TearDown() override {
        // The engine goes before the file lookup, and both go before the temporary folder, which
        // is a member and is removed after this method.
        AudioEngine::end();
        FileUtils::destroyInstance();
    }
    // The engine takes ownership, and the returned pointer is borrowed: it is valid until the
    // backend is replaced or the engine is ended.
    RecordingAudioBackend* useRecorder() {
        auto rec = std::make_unique<RecordingAudioBackend>();
        RecordingAudioBackend* raw = rec.get();
        AudioEngine::getInstance()->setBackend(std::move(rec));
        return raw;
    }
    TempDir assets_;
};

// Polls every 5 ms against a clock that cannot jump. The check after the loop catches a condition
// that came true during the last sleep.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

}  // namespace

TEST_F(AudioEngineTest, RecorderSeesEveryCallAndAPausedTrackIsNotPlaying) {
    RecordingAudioBackend* rec = useRecorder();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(0.5f);

    EXPECT_TRUE(audio->playBackgroundMusic("music/beijing.wav"));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->hasBackgroundMusic());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    unsigned a = audio->playEffect("music/move_bad.wav");
    unsigned b = audio->playEffect("music/move_bad.wav", true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    audio->stopEffect(a);
    // Both effects play the same file, so stopping one must go by its id and not by its name.
    EXPECT_EQ(rec->liveEffects(), std::set<unsigned>{b});
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->hasBackgroundMusic());

    EXPECT_TRUE(rec->playedEffect("music/move_bad.wav"));
    EXPECT_EQ(rec->count("playEffect", "music/move_bad.wav"), 2);
    std::vector<std::string> ops;
    for (const auto& c : rec->calls()) ops.push_back(c.op);
    // State queries leave no entry. Installing the backend accounts for the first three entries,
    // as it is opened and given both current volumes; the 0.5 set by the test is therefore entry
    // 3, and the looped effect is entry 8.
    EXPECT_EQ(ops, (std::vector<std::string>{"open", "setMusicVolume", "setEffectsVolume", "setEffectsVolume",
                                             "playMusic", "pauseMusic", "resumeMusic", "playEffect", "playEffect",
                                             "stopEffect", "stopAllEffects", "stopMusic"}));
    EXPECT_FLOAT_EQ(rec->calls()[3].volume, 0.5f);
    EXPECT_TRUE(rec->calls()[8].loop);
}

TEST_F(AudioEngineTest, AMissingSoundIsLoggedOnceAndPlaysNothing) {
    RecordingAudioBackend* rec = useRecorder();
    rec->setMissingFilesFail(true);
    LogCapture log("audio");
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio->playEffect("music/nothing2play.wav"), 0u);
    EXPECT_EQ(audio->playEffect("music/nothing2play.wav"), 0u);
    EXPECT_FALSE(audio->playBackgroundMusic("music/none.mp3"));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Three requests fail but two names are involved, so the repeated effect adds no second line.
    EXPECT_EQ(log.lines().size(), 2u) << "one line per missing name";
    EXPECT_NE(audio->playEffect("music/move_bad.wav"), 0u) << "other sounds still play";
}

TEST_F(AudioEngineTest, MixerPlaysPausesResumesAndStopsMusicAndReportsItTruly) {
    AudioEngine* audio = AudioEngine::getInstance();
    // A fatal check, because the steps below would say nothing about the mixer if another backend
    // had been picked.
    ASSERT_STREQ(audio->getBackend()->name(), "sdl2_mixer") << "SDL_AUDIODRIVER=dummy gives a device";

    ASSERT_TRUE(audio->playBackgroundMusic("music/beijing.wav", true));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "the mixer still counts a paused track as playing";
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Halting a paused track must not leave it "paused" for the next one.
    audio->pauseBackgroundMusic();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    // Resuming after a stop must not revive the halted track, so the paused flag has to be cleared
    // by the stop.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->hasBackgroundMusic()) << "resume without a paused track starts nothing";

    // A track played once ends by itself.
    ASSERT_TRUE(audio->playBackgroundMusic("music/short.wav", false));
    // The track lasts 0.05 s; the generous limit allows for a slow machine and costs nothing when
    // the track ends on time.
    EXPECT_TRUE(waitFor([&] { return !audio->hasBackgroundMusic(); }, std::chrono::milliseconds(3000)));

    // Looped so that the effect cannot run out before the pause, resume and stop calls reach it.
    unsigned id = audio->playEffect("music/beijing.wav", true);
    EXPECT_NE(id, 0u);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopEffect(id);
    EXPECT_NE(audio->playEffect("music/move_bad.wav"), 0u);
    audio->setEffectsVolume(0.25f);
    audio->setBackgroundMusicVolume(0.0f);
}

TEST_F(AudioEngineTest, MixerSurvivesMissingAndBrokenFiles) {
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_STREQ(audio->getBackend()->name(), "sdl2_mixer");
    LogCapture log("audio");
    EXPECT_EQ(audio->playEffect("music/gone.wav"), 0u);
    EXPECT_EQ(audio->playEffect("music/broken.wav"), 0u);
    EXPECT_EQ(audio->playEffect("music/broken.wav"), 0u);
    EXPECT_FALSE(audio->playBackgroundMusic("music/broken.wav"));
    EXPECT_FALSE(audio->preloadBackgroundMusic("music/gone.mp3"));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Five calls fail over three names: gone.wav, broken.wav and gone.mp3. The broken file is
    // reported once although it is tried twice as an effect and once as music.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(audio->playBackgroundMusic("music/beijing.wav"));
}

TEST_F(AudioEngineTest, NoAudioDeviceFallsBackToSilenceWithOneLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because changing the variable may invalidate the pointer that getenv
    // returned.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capture starts before the engine is first used, so the line about the fallback is not
    // missed.
    LogCapture log("audio");
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_STREQ(audio->getBackend()->name(), "silent");
    // The backend is already chosen, so the variable can be restored now. The check above is
    // non-fatal, which means this also runs when it fails.
    if (old) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(log.lines().size(), 1u);
    // The game's calls all go through; the music state still answers pause/resume logic.
    EXPECT_TRUE(audio->playBackgroundMusic("music/beijing.wav"));
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The silent backend gives no effect id, while music calls succeed and keep their paused
    // state.
    EXPECT_EQ(audio->playEffect("music/move_bad.wav"), 0u);
    audio->stopAllEffects();
    // Still one line: playing into silence adds no messages of its own.
    EXPECT_EQ(log.lines().size(), 1u);
}
