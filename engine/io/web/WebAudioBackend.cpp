/*
 * Plays music and effects through one Web Audio context kept in the page, with the C++ methods as
 * thin calls into it. A sound is read and decoded once per path, and a play request waits on that
 * decode through a begin callback, which first checks that its track or effect is still wanted.
 * Music and effects each pass through their own gain node. A source node cannot be restarted, so
 * pausing stops it and records an offset, and resuming builds a new one from there. The preload
 * and play calls do not check opened_, so open() has to succeed first.
 */
#include "engine/io/web/WebAudioBackend.h"

#include <emscripten.h>

namespace engine {

namespace {
// The sound side lives in the page as Module.engineAudio; every call below is a short step on it.
EM_JS(int, web_audio_open, (), {
    var Ctx = (typeof AudioContext !== 'undefined') ? AudioContext
            : (typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null);
    if (!Ctx) return 0;
    if (Module.engineAudio && Module.engineAudio.ctx) return 1;
    var A = Module.engineAudio = {ctx: null, sounds: {}, effects: {}, nextId: 1, music: null,
                                  musicVolume: 1, effectsVolume: 1, unlocked: false, bad: {}};
    try {
        A.ctx = new Ctx();
    } catch (e) {
        // ctx stays null, and since the reuse test above asks for ctx too, a later open tries
        // again.
        return 0;
    }
    A.musicGain = A.ctx.createGain();
    A.musicGain.connect(A.ctx.destination);
    A.effectsGain = A.ctx.createGain();
    A.effectsGain.connect(A.ctx.destination);
    A.unlocked = A.ctx.state === 'running';
    var unlock = function() {
        // The listeners stay until close, so every later tap or key resumes the context again,
        // should the browser have suspended it meanwhile.
        if (!A.ctx) return;
        A.ctx.resume().then(function() { A.unlocked = true; });
        // Set at once and not only when resume settles, so that an effect asked for right after
        // the tap is not dropped.
        A.unlocked = true;
    };
    A.unlockEvents = ['pointerdown', 'touchend', 'mousedown', 'keydown'];
    A.unlock = unlock;
    if (typeof document !== 'undefined')
        A.unlockEvents.forEach(function(t) { document.addEventListener(t, unlock, {capture: true, passive: true}); });
    // The decoded sound at `path`: calls back with the buffer, or null once it failed.
    A.load = function(path, then) {
        // One entry per path goes from loading to ready or bad and keeps that state until close,
        // so a failed sound is not read again.
        var s = A.sounds[path];
        if (!s) {
            s = A.sounds[path] = {state: 'loading', buffer: null, waiters: []};
            var bytes;
            try {
                bytes = FS.readFile(path);
            } catch (e) {
                s.state = 'bad';
            }
            if (bytes) {
                // decodeAudioData detaches the buffer it is given, and bytes may be a view into a
                // larger one, so it gets a copy of just this range.
                var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
                var done = function(buffer) {
                    s.state = buffer ? 'ready' : 'bad';
                    s.buffer = buffer;
                    if (!buffer && !A.bad[path]) {
                        A.bad[path] = true;
                        err('audio: the browser cannot decode ' + path + '; it stays silent');
                    }
                    var w = s.waiters;
                    // The list is emptied before the calls, so each waiter runs once.
                    s.waiters = [];
                    w.forEach(function(f) { f(buffer); });
                };
                try {
                    var p = A.ctx.decodeAudioData(copy, done, function() { done(null); });
                    // The failure already arrives through the error callback; without this catch
                    // the promise would also report an unhandled rejection.
                    if (p && p.catch) p.catch(function() {});
                } catch (e) {
                    done(null);
                }
            }
        }
        // For a sound that is ready or bad, the callback runs before load returns. Callers
        // therefore have to register their track or effect first, or begin would take it for a
        // replaced one.
        if (then) {
            if (s.state === 'loading') s.waiters.push(then);
            else then(s.state === 'ready' ? s.buffer : null);
        }
        return s.state !== 'bad';
    };
    A.startSource = function(buffer, gain, loop, offset, onended) {
        var src = A.ctx.createBufferSource();
        src.buffer = buffer;
        src.loop = loop;
        src.connect(gain);
        src.onended = onended;
        // The lower bound keeps a zero duration from turning the offset into NaN, which start()
        // refuses.
        src.start(0, offset % Math.max(buffer.duration, 1e-6));
        return src;
    };
    return 1;
});

// Stops what sounds, removes the listeners with the same capture flag they were added with (they
// would not match otherwise), and drops the page object with all decoded sounds. Stop errors are
// ignored so that the rest still runs.
EM_JS(void, web_audio_close, (), {
    var A = Module.engineAudio;
    if (!A || !A.ctx) return;
    Object.keys(A.effects).forEach(function(id) { var e = A.effects[id]; if (e.src) try { e.src.stop(); } catch (x) {} });
    if (A.music && A.music.src) try { A.music.src.stop(); } catch (x) {}
    if (typeof document !== 'undefined')
        A.unlockEvents.forEach(function(t) { document.removeEventListener(t, A.unlock, {capture: true}); });
    try { A.ctx.close(); } catch (x) {}
    Module.engineAudio = null;
});

// Returns 1 while the decode is still under way, so success means the file was read, not that it
// can be played.
EM_JS(int, web_audio_preload, (const char* path), {
    return Module.engineAudio.load(UTF8ToString(path), null) ? 1 : 0;
});

// Replaces the current track. Its onended is cleared before the stop, since stopping fires that
// event too. The new object m also serves as a token that tells a late decode whether its track is
// still the current one.
EM_JS(int, web_audio_play_music, (const char* path, int loop), {
    var A = Module.engineAudio;
    if (A.music && A.music.src) try { A.music.src.onended = null; A.music.src.stop(); } catch (x) {}
    var m = A.music = {path: UTF8ToString(path), loop: !!loop, src: null, paused: false, on: true,
                       offset: 0, startedAt: 0, duration: 0};
    var begin = function(buffer) {
        // Another track was started, or music was stopped, while this one decoded.
        if (A.music !== m) return;
        if (!buffer) { m.on = false; return; }
        m.duration = buffer.duration;
        m.buffer = buffer;
        // Paused during the decode: the buffer is kept and resuming calls begin again.
        if (m.paused) return;
        // Backdated by the offset, so that currentTime minus startedAt is the position in the
        // track. Resuming at time 100 with offset 12 gives 88, and a pause at 105 then reads 17.
        // The context's clock stands still while suspended, so waiting for the first tap does not
        // count.
        m.startedAt = A.ctx.currentTime - m.offset;
        m.src = A.startSource(buffer, A.musicGain, m.loop, m.offset, function() {
            if (A.music === m && !m.loop && !m.paused) { m.on = false; m.src = null; }
        });
    };
    m.begin = begin;
    return A.load(m.path, begin) ? 1 : 0;
});

EM_JS(void, web_audio_pause_music, (), {
    var A = Module.engineAudio, m = A.music;
    if (!m || !m.on || m.paused) return;
    m.paused = true;
    if (m.src) {
        var played = A.ctx.currentTime - m.startedAt;
        // A looping track of 30 seconds that has run for 75 resumes at 15; one that does not loop
        // is held at its duration.
        m.offset = m.duration > 0 ? (m.loop ? played % m.duration : Math.min(played, m.duration)) : 0;
        m.src.onended = null;
        try { m.src.stop(); } catch (x) {}
        m.src = null;
    }
});

// The paused flag is cleared first because begin returns while it is set. With no buffer yet, the
// pending decode starts the track.
EM_JS(void, web_audio_resume_music, (), {
    var A = Module.engineAudio, m = A.music;
    if (!m || !m.on || !m.paused) return;
    m.paused = false;
    if (m.buffer) m.begin(m.buffer);
});

// Clearing A.music also makes a decode still under way give up in begin.
EM_JS(void, web_audio_stop_music, (), {
    var A = Module.engineAudio, m = A.music;
    if (!m) return;
    if (m.src) { m.src.onended = null; try { m.src.stop(); } catch (x) {} }
    A.music = null;
});

// 0 no track, 1 playing, 2 paused.
EM_JS(int, web_audio_music_state, (), {
    var A = Module.engineAudio, m = A && A.music;
    if (!m || !m.on) return 0;
    return m.paused ? 2 : 1;
});

// Sets the shared gain node, so the change reaches sources already sounding as well as later ones.
EM_JS(void, web_audio_volume, (int music, double volume), {
    var A = Module.engineAudio;
    (music ? A.musicGain : A.effectsGain).gain.value = volume;
});

// Ids run from 1 to 0x7fffffff and then start over, so they fit a positive int and leave 0 free to
// mean that nothing was started. The entry is registered before loading, as begin may run at once.
EM_JS(int, web_audio_play_effect, (const char* path, int loop), {
    var A = Module.engineAudio;
    // Before the first tap nothing can be heard; queued effects would all sound at once after it.
    if (!A.unlocked) return 0;
    var id = A.nextId++;
    if (A.nextId > 0x7fffffff) A.nextId = 1;
    var e = A.effects[id] = {src: null, paused: false, offset: 0, startedAt: 0, buffer: null, loop: !!loop};
    var begin = function(buffer) {
        // The effect was stopped while its sound decoded.
        if (A.effects[id] !== e) return;
        if (!buffer) { delete A.effects[id]; return; }
        e.buffer = buffer;
        if (e.paused) return;
        e.startedAt = A.ctx.currentTime - e.offset;
        e.src = A.startSource(buffer, A.effectsGain, e.loop, e.offset, function() {
            // An effect that plays to its end removes itself; later calls with its id then do
            // nothing.
            if (A.effects[id] === e && !e.paused) delete A.effects[id];
        });
    };
    e.begin = begin;
    if (!A.load(UTF8ToString(path), begin)) { delete A.effects[id]; return 0; }
    return id;
});

// what: 0 pause, 1 resume, 2 stop; id 0 means every effect.
EM_JS(void, web_audio_effect, (int id, int what), {
    var A = Module.engineAudio;
    var one = function(key) {
        var e = A.effects[key];
        if (!e) return;
        if (what === 0 && !e.paused) {
            e.paused = true;
            if (e.src) {
                var played = A.ctx.currentTime - e.startedAt, d = e.buffer.duration;
                // A looping effect of 2 seconds that has run for 5 resumes at 1.
                e.offset = e.loop ? played % d : Math.min(played, d);
                e.src.onended = null;
                try { e.src.stop(); } catch (x) {}
                e.src = null;
            }
        } else if (what === 1 && e.paused) {
            e.paused = false;
            if (e.buffer) e.begin(e.buffer);
        } else if (what === 2) {
            if (e.src) { e.src.onended = null; try { e.src.stop(); } catch (x) {} }
            // Object.keys made its list beforehand, so deleting while all effects are being
            // stopped skips none.
            delete A.effects[key];
        }
    };
    if (id) one(id); else Object.keys(A.effects).forEach(one);
});

EM_JS(int, web_audio_unlocked, (), {
    return (Module.engineAudio && Module.engineAudio.unlocked) ? 1 : 0;
});

// An empty path stands for a sound that was not found; the file error is filled in here for all
// preload and play methods.
bool missing(const AudioSource& source, std::string& fileError) {
    if (!source.path.empty()) return false;
    fileError = "not found";
    return true;
}
}  // namespace

WebAudioBackend::~WebAudioBackend() { close(); }

bool WebAudioBackend::open(std::string& error) {
    if (opened_) return true;
    if (!web_audio_open()) {
        error = "this environment has no Web Audio";
        return false;
    }
    opened_ = true;
    return true;
}

void WebAudioBackend::close() {
    if (!opened_) return;
    web_audio_close();
    opened_ = false;
}

bool WebAudioBackend::preloadMusic(const AudioSource& source, std::string& fileError) {
    if (missing(source, fileError)) return false;
    if (web_audio_preload(source.path.c_str())) return true;
    fileError = "cannot read " + source.path;
    return false;
}

bool WebAudioBackend::playMusic(const AudioSource& source, bool loop, std::string& fileError) {
    if (missing(source, fileError)) return false;
    if (web_audio_play_music(source.path.c_str(), loop ? 1 : 0)) return true;
    fileError = "cannot read " + source.path;
    return false;
}

void WebAudioBackend::pauseMusic() { if (opened_) web_audio_pause_music(); }
void WebAudioBackend::resumeMusic() { if (opened_) web_audio_resume_music(); }
void WebAudioBackend::stopMusic() { if (opened_) web_audio_stop_music(); }
// A track that is still decoding or waiting for the first tap counts as playing.
bool WebAudioBackend::isMusicPlaying() const { return opened_ && web_audio_music_state() == 1; }
bool WebAudioBackend::isMusicPaused() const { return opened_ && web_audio_music_state() == 2; }
void WebAudioBackend::setMusicVolume(float volume) { if (opened_) web_audio_volume(1, volume); }

bool WebAudioBackend::preloadEffect(const AudioSource& source, std::string& fileError) {
    if (missing(source, fileError)) return false;
    if (web_audio_preload(source.path.c_str())) return true;
    fileError = "cannot read " + source.path;
    return false;
}

void WebAudioBackend::unloadEffect(const AudioSource&) {
    // Decoded sounds are small and asked for again soon; they stay until close().
}

unsigned WebAudioBackend::playEffect(const AudioSource& source, bool loop, std::string& fileError) {
    if (missing(source, fileError)) return 0;
    int id = web_audio_play_effect(source.path.c_str(), loop ? 1 : 0);
    // The file error is set only for an empty path. A 0 from the script, as before the first tap,
    // leaves it as it was.
    return id > 0 ? static_cast<unsigned>(id) : 0;
}

// Id 0 has to be stopped here, because the script takes it to mean every effect.
void WebAudioBackend::pauseEffect(unsigned id) { if (opened_ && id) web_audio_effect(static_cast<int>(id), 0); }
void WebAudioBackend::resumeEffect(unsigned id) { if (opened_ && id) web_audio_effect(static_cast<int>(id), 1); }
void WebAudioBackend::stopEffect(unsigned id) { if (opened_ && id) web_audio_effect(static_cast<int>(id), 2); }
void WebAudioBackend::pauseAllEffects() { if (opened_) web_audio_effect(0, 0); }
void WebAudioBackend::resumeAllEffects() { if (opened_) web_audio_effect(0, 1); }
void WebAudioBackend::stopAllEffects() { if (opened_) web_audio_effect(0, 2); }
void WebAudioBackend::setEffectsVolume(float volume) { if (opened_) web_audio_volume(0, volume); }

// Needs no instance, and is false before open and again after close.
bool WebAudioBackend::isUnlocked() { return web_audio_unlocked() != 0; }

}  // namespace engine
