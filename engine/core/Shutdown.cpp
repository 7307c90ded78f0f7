/*
 * Collects functions to run at the end of a run, then runs them while the services still exist and
 * resets those services one by one.
 */
#include "engine/core/Shutdown.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/MessageBox.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
std::vector<std::function<void()>>& steps() {
    static std::vector<std::function<void()>> s;
    return s;
}
}  // namespace

void addShutdownStep(std::function<void()> step) {
    // An empty function is dropped here, because calling it in shutdown() would throw.
    if (step) steps().push_back(std::move(step));
}

void shutdown() {
    // A step may add another; it runs too, after the others.
    for (size_t i = 0; i < steps().size(); ++i) {
        // The step is moved out before it runs: if it adds another, the vector may reallocate,
        // which would otherwise destroy the function during its own call.
        std::function<void()> step = std::move(steps()[i]);
        step();
    }
    steps().clear();
    AudioEngine::end();
    HttpClient::destroyInstance();
    Director::destroyInstance();
    UserDefault::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    TextureCache::setPixelsWanted(true);
    FileUtils::destroyInstance();
    ParticleSystem::restartSeeds();
    MessageBox::setBackend(nullptr);
    MessageBox::clearShown();
    UrlOpener::setCurrent(nullptr);
}

}  // namespace engine
