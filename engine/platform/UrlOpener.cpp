/*
 * Holds the one shared opener and creates it lazily: current() fills an empty slot, so
 * setCurrent(nullptr) makes the next call build a fresh one.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/platform/PlatformServices.h"

namespace engine {

namespace {
std::unique_ptr<UrlOpener>& slot() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}
}  // namespace

UrlOpener* UrlOpener::current() {
    if (!slot()) slot() = createPlatformUrlOpener();
    return slot().get();
}

void UrlOpener::setCurrent(std::unique_ptr<UrlOpener> opener) { slot() = std::move(opener); }

}  // namespace engine
