/*
 * Plays music and effects through SDL_mixer, loading each sound file on first use and caching it
 * by path. open() brings up the device and close() undoes it; in between, the play calls fetch a
 * track or chunk from the cache, loading it on a miss. Music is a single stream whose paused state
 * is tracked here. An effect that starts gets a number recorded against its mixer channel, and
 * later pause, resume and stop calls find the channel again by that number.
 */
#include "engine/io/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

namespace {
const char* kTag = "audio";
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kChannels = 16;
constexpr int kMaxChannels = 64;

// Scales 0..1 to the mixer's 0..128, clamping input outside that range; adding 0.5 rounds to
// nearest: 0.7 gives 89.6 + 0.5 = 90.1, so 90.
int toMixerVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The sound libraries below the mixer (ALSA, JACK...) print their own complaints to stderr
// while they look for a device; on a machine without one that is a screenful. What matters
// comes back through Mix_GetError and is logged once by the caller, so their stderr goes to
// /dev/null while the device opens. Only the main thread opens audio, at start-up.
class QuietStderr {
public:
    QuietStderr() {
        // Sends text already buffered to the real stderr; the matching flush in the destructor
        // puts text buffered meanwhile into /dev/null.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the duplicate was made, since without it the real stderr could not be
        // put back.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() { close(); }

bool SdlMixerAudioBackend::open(std::string& error) {
    if (open_) return true;
    std::string decoders;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        int got = Mix_Init(wanted);
        // A missing decoder is not fatal. The message is copied now because later SDL calls can
        // replace it, and is logged once stderr is back.
        if ((got & wanted) != wanted) decoders = Mix_GetError();
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
            error = Mix_GetError();
            // Undone here because close() does nothing while open_ is false.
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    if (!decoders.empty()) ENGINE_LOGW(kTag, "some decoders are missing (%s); WAV still plays", decoders.c_str());
    int channels = Mix_AllocateChannels(kChannels);
    // Id 0 marks a channel that has started nothing yet; playEffect() never hands it out for a
    // real effect.
    channelIds_.assign(static_cast<size_t>(channels), 0);
    Mix_Volume(-1, effectsVolume_);
    musicPaused_ = false;
    open_ = true;
    ENGINE_LOGI(kTag, "sound on (%s driver, %d channels)", SDL_GetCurrentAudioDriver(), channels);
    return true;
}

void SdlMixerAudioBackend::close() {
    if (!open_) return;
    // Playback stops before the sounds are freed, and they are freed while the device is still
    // open.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& kv : musics_) Mix_FreeMusic(kv.second);
    for (auto& kv : chunks_) Mix_FreeChunk(kv.second);
    musics_.clear();
    chunks_.clear();
    channelIds_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    musicPaused_ = false;
    open_ = false;
}

// --- music -----------------------------------------------------------------------------------

Mix_Music* SdlMixerAudioBackend::music(const AudioSource& source, std::string& fileError) {
    // With the device closed, fileError stays untouched: the file itself was not tried.
    if (!open_) return nullptr;
    if (source.path.empty()) {
        fileError = "not found";
        return nullptr;
    }
    auto it = musics_.find(source.path);
    if (it != musics_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(source.path.c_str());
    if (!m) {
        fileError = Mix_GetError();
        return nullptr;
    }
    musics_[source.path] = m;
    return m;
}

bool SdlMixerAudioBackend::preloadMusic(const AudioSource& source, std::string& fileError) {
    return music(source, fileError) != nullptr;
}

bool SdlMixerAudioBackend::playMusic(const AudioSource& source, bool loop, std::string& fileError) {
    Mix_Music* m = music(source, fileError);
    if (!m) return false;
    Mix_HaltMusic();
    musicPaused_ = false;
    // The earlier track is already halted, so a failure here leaves silence. It is logged and not
    // put in fileError, which music() fills when a file is missing or will not load.
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
        ENGINE_LOGW(kTag, "cannot play %s: %s", source.name.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::pauseMusic() {
    // Mix_PlayingMusic() stays non-zero for a paused track, hence the separate test of
    // musicPaused_.
    if (!open_ || !Mix_PlayingMusic() || musicPaused_) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlMixerAudioBackend::resumeMusic() {
    if (!open_ || !musicPaused_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

void SdlMixerAudioBackend::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    musicPaused_ = false;
}

bool SdlMixerAudioBackend::isMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0 && !musicPaused_; }

bool SdlMixerAudioBackend::isMusicPaused() const { return open_ && Mix_PlayingMusic() != 0 && musicPaused_; }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(toMixerVolume(volume));
}

// --- effects ---------------------------------------------------------------------------------

Mix_Chunk* SdlMixerAudioBackend::chunk(const AudioSource& source, std::string& fileError) {
    if (!open_) return nullptr;
    if (source.path.empty()) {
        fileError = "not found";
        return nullptr;
    }
    auto it = chunks_.find(source.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(source.path.c_str());
    if (!c) {
        fileError = Mix_GetError();
        return nullptr;
    }
    chunks_[source.path] = c;
    return c;
}

bool SdlMixerAudioBackend::preloadEffect(const AudioSource& source, std::string& fileError) {
    return chunk(source, fileError) != nullptr;
}

void SdlMixerAudioBackend::unloadEffect(const AudioSource& source) {
    auto it = chunks_.find(source.path);
    if (it == chunks_.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels playing it first
    chunks_.erase(it);
}

unsigned SdlMixerAudioBackend::playEffect(const AudioSource& source, bool loop, std::string& fileError) {
    Mix_Chunk* c = chunk(source, fileError);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // Doubles up to the cap: 16, 32, 64. With 64 channels busy the sound is dropped and 0
    // returned.
    if (channel < 0 && static_cast<int>(channelIds_.size()) < kMaxChannels) {
        // Every channel is busy: add some rather than drop the sound.
        int channels = Mix_AllocateChannels(std::min(kMaxChannels, static_cast<int>(channelIds_.size()) * 2));
        channelIds_.resize(static_cast<size_t>(channels), 0);
        // Added channels start at the mixer's full volume, so the current setting is applied
        // again.
        Mix_Volume(-1, effectsVolume_);
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(channelIds_.size())) {
        ENGINE_LOGD(kTag, "no free channel for %s", source.name.c_str());
        return 0;
    }
    unsigned id = nextId_++;
    // On wrap-around 0 is skipped, as it means no effect.
    if (nextId_ == 0) nextId_ = 1;
    // Replaces the id of the effect that last used this channel, so calls with that old id now
    // find nothing.
    channelIds_[static_cast<size_t>(channel)] = id;
    return id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
        // An id stays recorded after its effect ends, so the channel must also be in use.
        // Mix_Playing() counts a paused channel as playing, which lets resumeEffect() find it.
        if (channelIds_[ch] == id) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
    }
    return -1;
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    // Stored even while closed, so that open() and the channel growth in playEffect() can apply
    // it.
    effectsVolume_ = toMixerVolume(volume);
    if (open_) Mix_Volume(-1, effectsVolume_);
}

}  // namespace engine
