#pragma once
// A fresh director and a fresh framework for each test: layout settings, init flag, message
// clock, INI registry and debug state back at their start values; a memory key-value store; a
// recording audio back end; a hand-stepped clock; resources and writable files in a temp folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/MessageBox.h"
#include "engine/io/RecordingAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "ZuPlist.h"
#include "zuveno.h"

namespace zutest {

class ZuFixture : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pixelFormat_ = engine::Texture2D::defaultAlphaPixelFormat();
        zu_shutdown();  // a fresh run of the framework, whatever the last test left
        now_ = 1700000000LL * 1000000;
        __zu_set_now_source([this] { return now_; });
        engine::MessageBox::setBackend(nullptr);
        engine::MessageBox::clearShown();
        auto store = std::make_unique<engine::MemoryKeyValueStore>();
        store_ = store.get();
        engine::UserDefault::getInstance()->setStore(std::move(store));
        auto audio = std::make_unique<engine::RecordingAudioBackend>();
        audio_ = audio.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(audio));
        std::string pattern = (std::filesystem::temp_directory_path() / "berrywick-zu-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        dir_ = made ? std::string(made) + "/" : std::string();
        std::filesystem::create_directories(dir_ + "res");
        std::filesystem::create_directories(dir_ + "data");
        engine::FileUtils::getInstance()->setResourceRoot(dir_ + "res");
        engine::FileUtils::getInstance()->setWritablePath(dir_ + "data");
    }

    void TearDown() override {
        // The framework's run ends first: its exit hooks free what the test made.
        zu_shutdown();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Texture2D::setDefaultAlphaPixelFormat(pixelFormat_);
        EngineFixture::TearDown();
        __zu_set_now_source(nullptr);
        engine::AudioEngine::end();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::MessageBox::clearShown();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // Window pixels and the design resolution, as the launch sets them.
    void setScreen(float frameW, float frameH, float designW = 768, float designH = 1280) {
        auto* view = director()->getOpenGLView();
        view->setFrameSize(engine::Size(frameW, frameH));
        view->setDesignResolutionSize(designW, designH, engine::ResolutionPolicy::NoBorder);
    }

    // Moves only the clock and runs no frames; advance(0.5) adds 500000.
    void advance(double seconds) { now_ += int64_t(seconds * 1000000); }

    const std::vector<engine::MessageBox::Entry>& boxes() { return engine::MessageBox::shown(); }

    void writeResource(const std::string& name, const std::string& bytes) {
        std::filesystem::path p(dir_ + "res/" + name);
        // Lets a name such as "conf/a.bin" bring its own subfolder.
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. Binary mode keeps line ends and zero bytes as given.
        std::ofstream(p, std::ios::binary) << bytes;
    }

    int64_t now_ = 0;
    engine::PixelFormat pixelFormat_ = engine::PixelFormat::RGBA8888;
    engine::MemoryKeyValueStore* store_ = nullptr;
    engine::RecordingAudioBackend* audio_ = nullptr;
    std::string dir_;
};

}  // namespace zutest
