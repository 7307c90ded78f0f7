#include "screens/csPictureWarmer.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

// A page built without threads has no worker to hand the decoding to: it is done at once, on the
// main thread, when the batch starts, which still spares the coming screen its decoding.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CS_WARMER_THREADS 0
#else
#define CS_WARMER_THREADS 1
#endif

#include "ZuExitHooks.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kTag = "screens";

struct Picture {
    std::string key;  // the resolved path: the texture cache's key for the file
    engine::Image image;
    bool ok = false;
};

struct Batch {
    std::vector<Picture> pictures;
    std::thread worker;  // touches only `pictures`, until joined
    std::atomic<bool> done{false};  // the worker has decoded everything
};

std::unique_ptr<Batch> g_batch;
bool g_hookAdded = false;  // one exit hook per run, however often the menu comes back

void decodeAll(Batch* batch) {
    for (Picture& p : batch->pictures) {
        std::ifstream f(p.key, std::ios::binary);
        if (!f) continue;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::string error;
        p.ok = engine::decodeImage(bytes.data(), bytes.size(), p.image, error);
    }
    batch->done.store(true, std::memory_order_release);
}

void dropBatch(void*) {
    if (g_batch && g_batch->worker.joinable()) g_batch->worker.join();
    g_batch.reset();
    g_hookAdded = false;  // the run's hooks are spent; a next run adds its own
}

}  // namespace

void csPictureWarmer::start(const std::vector<std::string>& files) {
    if (g_batch) return;
    auto batch = std::make_unique<Batch>();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& name : files) {
        std::string key = engine::resolveResourcePath(name);
        if (key.empty() || cache->getTextureForKey(key)) continue;
        batch->pictures.push_back(Picture{key, {}, false});
    }
    if (batch->pictures.empty()) return;
    if (!g_hookAdded) {
        zu_atexit(&dropBatch, nullptr);
        g_hookAdded = true;
    }
#if CS_WARMER_THREADS
    batch->worker = std::thread(decodeAll, batch.get());
#else
    decodeAll(batch.get());
#endif
    g_batch = std::move(batch);
}

void csPictureWarmer::finish() {
    if (!g_batch) return;
    if (g_batch->worker.joinable()) g_batch->worker.join();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const Picture& p : g_batch->pictures) {
        // Failures are the normal loader's to report when the picture is really needed.
        if (p.ok) cache->addDecodedFile(p.image, p.key);
    }
    ENGINE_LOGD(kTag, "%zu pictures decoded ahead", g_batch->pictures.size());
    g_batch.reset();
}

void csPictureWarmer::poll() {
    if (g_batch && g_batch->done.load(std::memory_order_acquire)) finish();
}

bool csPictureWarmer::busy() { return g_batch != nullptr; }
