#pragma once
// The back end used when there is no audio device: accepts every call and plays nothing.
// Music state is still tracked so that the game's pause/resume logic behaves the same.
#include "engine/io/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool open(std::string&) override { return true; }
    void close() override { musicOn_ = musicPaused_ = false; }

    bool preloadMusic(const AudioSource&, std::string&) override { return true; }
    bool playMusic(const AudioSource&, bool, std::string&) override {
        musicOn_ = true;
        musicPaused_ = false;
        return true;
    }
    void pauseMusic() override { musicPaused_ = musicOn_; }
    void resumeMusic() override { musicPaused_ = false; }
    void stopMusic() override { musicOn_ = musicPaused_ = false; }
    bool isMusicPlaying() const override { return musicOn_ && !musicPaused_; }
    bool isMusicPaused() const override { return musicOn_ && musicPaused_; }
    void setMusicVolume(float) override {}

    bool preloadEffect(const AudioSource&, std::string&) override { return true; }
    void unloadEffect(const AudioSource&) override {}
    // Nothing is heard, so there is no effect to name: 0.
    unsigned playEffect(const AudioSource&, bool, std::string&) override { return 0; }
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    bool musicOn_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
