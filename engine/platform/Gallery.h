#pragma once
// The living gallery (`berrywick --gallery`): one page per drawing feature of the engine
// (sprites with anchors and trims, labels, particles, progress timers, render textures,
// clipping, transitions). A tap anywhere slides to the next page, from each edge in turn, so
// the headless driver can step through with `tap` and `shot`. Pages are scenes named
// "Gallery-<n>-<title>"; they use only pictures made in code, plus the shipped bitmap font
// when the resource root has one.
#include <string>

#include "engine/core/Application.h"

namespace engine {

class Scene;

class GalleryApp : public Application {
public:
    static constexpr int kPageCount = 7;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Builds page `index` (0-based, wraps around).
    static Scene* createPage(int index);
    static std::string pageName(int index);
};

}  // namespace engine
