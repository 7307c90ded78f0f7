/*
 * Forwards music and effect calls to the current back end and keeps what must outlive it: the two
 * volumes and the set of names that failed. getBackend() opens the platform's back end on first
 * need, and the public calls go through it, so even a stop or a volume change can open the device.
 * Preload and play calls skip names known to be bad, resolve the others to a path and hand
 * failures to noteFailure().
 */
#include "engine/io/AudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

namespace {
const char* kTag = "audio";
AudioEngine* g_audio = nullptr;
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_audio) g_audio = new AudioEngine();
    return g_audio;
}

void AudioEngine::end() {
    // A later getInstance() builds a new engine, with full volumes and no remembered failures.
    delete g_audio;
    g_audio = nullptr;
}

AudioEngine::~AudioEngine() {
    if (backend_) {
        backend_->stopAllEffects();
        backend_->stopMusic();
        backend_->close();
    }
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old device is closed before the new back end opens, so the engine never holds both open.
    // Remembered failures are dropped too, since another back end may manage those names. Passing
    // null selects silence, not the platform default.
    if (backend_) backend_->close();
    backend_.reset();
    bad_.clear();
    installBackend(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>());
}

void AudioEngine::installBackend(std::unique_ptr<AudioBackend> backend) {
    std::string error;
    if (!backend->open(error)) {
        ENGINE_LOGW(kTag, "no audio device (%s: %s); the game runs without sound", backend->name(), error.c_str());
        backend = std::make_unique<SilentAudioBackend>();
        backend->open(error);
    }
    backend_ = std::move(backend);
    // The kept volumes are applied at each install, which is how they carry over to a new back
    // end.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

AudioBackend* AudioEngine::getBackend() {
    if (!backend_) installBackend(createPlatformAudioBackend());
    return backend_.get();
}

AudioSource AudioEngine::resolve(const std::string& name) const {
    return AudioSource{name, FileUtils::getInstance()->fullPathForFilename(name)};
}

void AudioEngine::noteFailure(const std::string& name, const std::string& fileError) {
    // An empty fileError means the file is not to blame (no free channel, say), so the name is
    // tried again next time. insert().second is false for a name already in the set, which keeps
    // the log to one line per name.
    if (fileError.empty() || !bad_.insert(name).second) return;
    ENGINE_LOGW(kTag, "cannot play %s (%s); it stays silent", name.c_str(), fileError.c_str());
}

// --- background music ------------------------------------------------------------------------

bool AudioEngine::preloadBackgroundMusic(const std::string& name) {
    if (knownBad(name)) return false;
    std::string fileError;
    bool ok = getBackend()->preloadMusic(resolve(name), fileError);
    if (!ok) noteFailure(name, fileError);
    return ok;
}

bool AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    if (knownBad(name)) return false;
    std::string fileError;
    bool ok = getBackend()->playMusic(resolve(name), loop, fileError);
    if (!ok) noteFailure(name, fileError);
    return ok;
}

void AudioEngine::stopBackgroundMusic() { getBackend()->stopMusic(); }
void AudioEngine::pauseBackgroundMusic() { getBackend()->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { getBackend()->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() { return getBackend()->isMusicPlaying(); }
bool AudioEngine::isBackgroundMusicPaused() { return getBackend()->isMusicPaused(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Limited before it is stored, so the getter reports what is in force: 1.4 becomes 1.0 and
    // -0.2 becomes 0.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    getBackend()->setMusicVolume(musicVolume_);
}

// --- effects ---------------------------------------------------------------------------------

bool AudioEngine::preloadEffect(const std::string& name) {
    if (knownBad(name)) return false;
    std::string fileError;
    bool ok = getBackend()->preloadEffect(resolve(name), fileError);
    if (!ok) noteFailure(name, fileError);
    return ok;
}

void AudioEngine::unloadEffect(const std::string& name) { getBackend()->unloadEffect(resolve(name)); }

unsigned AudioEngine::playEffect(const std::string& name, bool loop) {
    // A known-bad name gives 0 at once, without a file lookup or a call to the back end.
    if (knownBad(name)) return 0;
    std::string fileError;
    unsigned id = getBackend()->playEffect(resolve(name), loop, fileError);
    if (id == 0) noteFailure(name, fileError);
    return id;
}

void AudioEngine::pauseEffect(unsigned id) { getBackend()->pauseEffect(id); }
void AudioEngine::resumeEffect(unsigned id) { getBackend()->resumeEffect(id); }
void AudioEngine::stopEffect(unsigned id) { getBackend()->stopEffect(id); }
void AudioEngine::pauseAllEffects() { getBackend()->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { getBackend()->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { getBackend()->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    getBackend()->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
