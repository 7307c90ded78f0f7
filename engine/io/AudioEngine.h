#pragma once
// The shared audio engine: one background-music track and any number of short effects, played
// through a replaceable back end (SDL2_mixer by default; silence when there is no audio device;
// a recorder in tests). Names are resolved through FileUtils ("music/menu.wav").
//
// Sound never stops the game: a missing or broken file is logged once and then plays nothing;
// no audio device gives one log line and silence. Main thread only.
// The instance is made on first use; end() stops everything, closes the device and deletes it.
#include <memory>
#include <set>
#include <string>

#include "engine/io/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Shuts the engine down: music and effects stop, the device closes, the instance goes.
    static void end();
    static void destroyInstance() { end(); }

    // Uses `backend` from now on (the previous one is closed). A back end that cannot open is
    // replaced by silence. Volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The back end in use; the first call opens the default one. Owned by the engine.
    AudioBackend* getBackend();

    // --- background music --------------------------------------------------------------
    bool preloadBackgroundMusic(const std::string& name);
    // Starts `name` from the beginning, replacing any track. False when it cannot play.
    bool playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    // Continues a paused track; does nothing when none is paused.
    void resumeBackgroundMusic();
    // Audible: a track is running and not paused. A paused track is not playing.
    bool isBackgroundMusicPlaying();
    bool isBackgroundMusicPaused();
    // A track is running, playing or paused (what "resume rather than restart" asks about).
    bool hasBackgroundMusic() { return isBackgroundMusicPlaying() || isBackgroundMusicPaused(); }
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    // --- effects -------------------------------------------------------------------------
    bool preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    // Plays the effect; returns its id, or 0 when nothing plays.
    unsigned playEffect(const std::string& name, bool loop = false);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

private:
    AudioEngine() = default;
    ~AudioEngine();
    AudioSource resolve(const std::string& name) const;
    // True when the name already failed (and was logged); such names are not tried again.
    bool knownBad(const std::string& name) const { return bad_.count(name) != 0; }
    void noteFailure(const std::string& name, const std::string& fileError);
    void installBackend(std::unique_ptr<AudioBackend> backend);

    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string> bad_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
