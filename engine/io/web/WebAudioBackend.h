#pragma once
// Sound in the browser through Web Audio: sounds are read from the program's files, decoded
// by the browser (WAV, MP3, OGG) and kept; one looping music track and any number of effects.
//
// Browsers keep sound off until the player touches the page: the context starts suspended and
// is resumed by the first tap, click or key. Music asked for before that starts with the tap;
// effects asked for before it are dropped (they would all sound at once). Decoding takes a
// moment: an effect played while its sound decodes starts when it is ready, and a sound the
// browser cannot decode is logged once and stays silent.
//
// open() fails where there is no Web Audio (node); the engine then plays silence.
// Main thread only.
#include "engine/io/AudioBackend.h"

namespace engine {

class WebAudioBackend : public AudioBackend {
public:
    ~WebAudioBackend() override;
    const char* name() const override { return "webaudio"; }
    bool open(std::string& error) override;
    void close() override;

    bool preloadMusic(const AudioSource& source, std::string& fileError) override;
    bool playMusic(const AudioSource& source, bool loop, std::string& fileError) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    bool isMusicPaused() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const AudioSource& source, std::string& fileError) override;
    void unloadEffect(const AudioSource& source) override;
    unsigned playEffect(const AudioSource& source, bool loop, std::string& fileError) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Whether the first tap has let sound out yet.
    static bool isUnlocked();

private:
    bool opened_ = false;
};

}  // namespace engine
