/*
 * Appends playback calls to calls_ and updates a small model of a device beside them: the current
 * track, its pause flag and the live effect ids. An empty music_ means no track, and the header's
 * music queries depend on that. Preloading and playing both consult fails(), so a test can switch
 * on missing-file errors for them in one place.
 */
#include "engine/io/RecordingAudioBackend.h"

namespace engine {

void RecordingAudioBackend::record(const char* op, const std::string& name, bool loop, unsigned id, float volume) {
    calls_.push_back(Call{op, name, loop, id, volume});
}

// Leaves fileError untouched unless the switch is on and the source has no path.
bool RecordingAudioBackend::fails(const AudioSource& source, std::string& fileError) const {
    if (missingFilesFail_ && source.path.empty()) {
        fileError = "not found";
        return true;
    }
    return false;
}

bool RecordingAudioBackend::open(std::string&) {
    record("open");
    return true;
}

void RecordingAudioBackend::close() {
    record("close");
    // The call list and nextId_ outlive a close, so ids go on rising after a reopen.
    music_.clear();
    musicPaused_ = false;
    live_.clear();
}

bool RecordingAudioBackend::preloadMusic(const AudioSource& source, std::string& fileError) {
    record("preloadMusic", source.name);
    return !fails(source, fileError);
}

bool RecordingAudioBackend::playMusic(const AudioSource& source, bool loop, std::string& fileError) {
    record("playMusic", source.name, loop);
    // The attempt is already recorded here, and a failure leaves the earlier track as it was.
    if (fails(source, fileError)) return false;
    music_ = source.name;
    musicPaused_ = false;
    return true;
}

void RecordingAudioBackend::pauseMusic() {
    record("pauseMusic");
    // With no track there is nothing to pause, so the flag stays false.
    if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    record("resumeMusic");
    musicPaused_ = false;
}

void RecordingAudioBackend::stopMusic() {
    record("stopMusic");
    music_.clear();
    musicPaused_ = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) { record("setMusicVolume", "", false, 0, volume); }

bool RecordingAudioBackend::preloadEffect(const AudioSource& source, std::string& fileError) {
    record("preloadEffect", source.name);
    return !fails(source, fileError);
}

void RecordingAudioBackend::unloadEffect(const AudioSource& source) { record("unloadEffect", source.name); }

unsigned RecordingAudioBackend::playEffect(const AudioSource& source, bool loop, std::string& fileError) {
    if (fails(source, fileError)) {
        // A failed start is listed with id 0, so count() includes it.
        record("playEffect", source.name, loop, 0);
        return 0;
    }
    // Ids run 1, 2, 3 and so on, which leaves 0 free to mean failure.
    unsigned id = nextId_++;
    record("playEffect", source.name, loop, id);
    live_.insert(id);
    return id;
}

void RecordingAudioBackend::pauseEffect(unsigned id) { record("pauseEffect", "", false, id); }
void RecordingAudioBackend::resumeEffect(unsigned id) { record("resumeEffect", "", false, id); }

void RecordingAudioBackend::stopEffect(unsigned id) {
    record("stopEffect", "", false, id);
    live_.erase(id);
}

void RecordingAudioBackend::pauseAllEffects() { record("pauseAllEffects"); }
void RecordingAudioBackend::resumeAllEffects() { record("resumeAllEffects"); }

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    live_.clear();
}

void RecordingAudioBackend::setEffectsVolume(float volume) { record("setEffectsVolume", "", false, 0, volume); }

int RecordingAudioBackend::count(const std::string& op, const std::string& name) const {
    int n = 0;
    for (const Call& c : calls_) {
        if (c.op == op && (name.empty() || c.name == name)) ++n;
    }
    return n;
}

}  // namespace engine
