#pragma once
// What AudioEngine asks of a sound back end: one music track and many short effects.
// Back ends: SdlMixerAudioBackend (real sound), SilentAudioBackend (no device), and
// RecordingAudioBackend (tests: lists every call). Main thread only.
//
// Failures return false / 0. When the file itself is the problem (missing, unreadable, not a
// sound) the back end says why in `fileError`, so that the engine can log it once and stop
// asking; other failures (no free channel) leave `fileError` empty.
#include <string>

namespace engine {

// A sound as the game named it and where FileUtils found it (`path` empty: not found).
struct AudioSource {
    std::string name;
    std::string path;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Opens the device. False (with the reason) when there is none.
    virtual bool open(std::string& error) = 0;
    // Stops everything and frees all sounds and the device. open() may be called again.
    virtual void close() = 0;

    virtual bool preloadMusic(const AudioSource& source, std::string& fileError) = 0;
    // Replaces the current track. `loop` false plays it once.
    virtual bool playMusic(const AudioSource& source, bool loop, std::string& fileError) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // Audible: a track is running and not paused.
    virtual bool isMusicPlaying() const = 0;
    // A track is running but paused.
    virtual bool isMusicPaused() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1

    virtual bool preloadEffect(const AudioSource& source, std::string& fileError) = 0;
    virtual void unloadEffect(const AudioSource& source) = 0;
    // Returns an id (never 0) for the sound now playing, or 0 when nothing plays.
    virtual unsigned playEffect(const AudioSource& source, bool loop, std::string& fileError) = 0;
    // Ids of effects that have ended are ignored.
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
};

}  // namespace engine
