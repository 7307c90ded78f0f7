#pragma once
// Real sound through SDL2_mixer: WAV, MP3 and OGG for both music and effects. Sounds are loaded
// on first use (or preload) and kept until close(). One instance at a time per process (the
// mixer's device is process-wide).
#include <map>
#include <vector>

#include "engine/io/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    const char* name() const override { return "sdl2_mixer"; }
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

private:
    Mix_Music* music(const AudioSource& source, std::string& fileError);
    Mix_Chunk* chunk(const AudioSource& source, std::string& fileError);
    int channelOf(unsigned id) const;

    bool open_ = false;
    std::map<std::string, Mix_Music*> musics_;  // by full path
    std::map<std::string, Mix_Chunk*> chunks_;  // by full path
    // The mixer keeps its own pause flag even after a paused track is halted, so ours decides.
    bool musicPaused_ = false;
    std::vector<unsigned> channelIds_;  // effect id last started on each channel
    unsigned nextId_ = 1;
    int effectsVolume_ = 128;
};

}  // namespace engine
