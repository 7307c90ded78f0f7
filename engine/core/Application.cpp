/*
 * Registers the one application object in g_app for getInstance(), which gives null before it is
 * constructed and after it is destroyed.
 */
#include "engine/core/Application.h"

#include "engine/base/Assert.h"

namespace engine {

namespace {
Application* g_app = nullptr;
}

Application::Application() {
    ENGINE_ASSERT(g_app == nullptr, "only one application object may exist");
    g_app = this;
}

Application::~Application() {
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

}  // namespace engine
