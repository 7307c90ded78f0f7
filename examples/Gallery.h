#pragma once
// The living gallery (`engine-demo --gallery`): one page per drawing feature of the engine
// (sprites with anchors and trims, a shipped sheet's frames, labels, particles, progress
// timers, render textures, clipping, transitions). A tap anywhere slides to the next page, from each edge in turn, so
// the headless driver can step through with `tap` and `shot`. Pages are scenes named
// "Gallery-<n>-<title>"; they use pictures made in code, plus the shipped sheet, bitmap fonts
// and particle templates when the resource root has them.
#include <string>

#include "engine/core/Application.h"

namespace engine {

class Scene;

class GalleryApp : public Application {
public:
    static constexpr int kPageCount = 8;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    const char* windowTitle() const override { return "Engine gallery"; }

    // Builds page `index` (0-based, wraps around).
    static Scene* createPage(int index);
    static std::string pageName(int index);
};

}  // namespace engine
