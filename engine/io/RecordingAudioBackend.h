#pragma once
// A back end for tests: plays nothing, lists every call in order, and keeps the state a real
// device would have (music playing or paused, which effect ids are live), so that a test can
// both check what the game asked for ("music/move_bad.wav" played) and drive the game's logic.
//
// With `setMissingFilesFail(true)` a sound FileUtils could not find fails like on a device.
#include <set>
#include <string>
#include <vector>

#include "engine/io/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;    // "playEffect", "pauseMusic", ... (the method's name)
        std::string name;  // the sound as the game named it; empty for calls without one
        bool loop = false;
        unsigned id = 0;   // the effect id given or acted on
        float volume = 0;  // for the volume calls
    };

    const char* name() const override { return "recording"; }
    bool open(std::string& error) override;
    void close() override;

    bool preloadMusic(const AudioSource& source, std::string& fileError) override;
    bool playMusic(const AudioSource& source, bool loop, std::string& fileError) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return !music_.empty() && !musicPaused_; }
    bool isMusicPaused() const override { return !music_.empty() && musicPaused_; }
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

    // --- for tests ----------------------------------------------------------------------
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // How many calls of `op` named `name` (any name when empty) were made.
    int count(const std::string& op, const std::string& name = std::string()) const;
    bool playedEffect(const std::string& name) const { return count("playEffect", name) > 0; }
    // The track now playing or paused ("" when none).
    const std::string& currentMusic() const { return music_; }
    // Effects started and not stopped (a real device would also end them when they finish).
    const std::set<unsigned>& liveEffects() const { return live_; }
    // Ends a track that was playing once, as a device would when it reaches its end.
    void finishMusic() { music_.clear(); musicPaused_ = false; }
    void setMissingFilesFail(bool on) { missingFilesFail_ = on; }

private:
    bool fails(const AudioSource& source, std::string& fileError) const;
    void record(const char* op, const std::string& name = std::string(), bool loop = false, unsigned id = 0,
                float volume = 0);

    std::vector<Call> calls_;
    std::string music_;
    bool musicPaused_ = false;
    std::set<unsigned> live_;
    unsigned nextId_ = 1;
    bool missingFilesFail_ = false;
};

}  // namespace engine
