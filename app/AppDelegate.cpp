/*
 * Starts the game on the engine and passes background and foreground events on to the audio, the
 * director and the framework. Start-up is a fixed sequence: view and frame rate, sheets, random
 * seed, framework, stores, then the first screen and the music. The destructor undoes the
 * process-wide part.
 */
#include "AppDelegate.h"

#include "ZuApp.h"
#include "ZuInit.h"
#include "ZuPlist.h"
#include "ZuRand.h"
#include "ZuScene.h"
#include "ZuVersion.h"
#include "csRun.h"
#include "engine/core/Director.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "player/csZuStepStore.h"
#include "screens/csEscape.h"

namespace {
constexpr float kDesignWidth = 768, kDesignHeight = 1280;
const char* const kSheets[] = {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist"};
const char* const kMusic = "music/beijing.mp3";
}  // namespace

std::string AppDelegate::resourceProblem() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string& root = files->getResourceRoot();
    if (root.empty()) return "no assets/ folder beside the program or above it; name one with --assets DIR";
    for (const char* sheet : kSheets) {
        // One sheet is enough to accept the folder; the message below is built only when none of
        // them is found.
        if (files->isFileExist(sheet)) return std::string();
    }
    std::string names;
    for (const char* sheet : kSheets) names += std::string(names.empty() ? "" : ", ") + sheet;
    return "the resource folder " + root + " holds none of the game's sheets (" + names + ")";
}

AppDelegate::AppDelegate(ZuScene* (*firstScreen)()) : firstScreen_(firstScreen) {}

AppDelegate::~AppDelegate() {
    engine::AudioEngine::end();
    // The run is over (records saved, services ended): the game's own state goes back to start.
    csEndRun();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The platform layer has already given the view its frame size.
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::NoBorder);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    // The sheets are registered before the first screen is made, so that its pictures can be
    // found.
    for (const char* sheet : kSheets) zu_reg_plist(sheet, -1, -1);
    zu_srand_now();
    zu_init();
    // The move history and the player record live in the framework's store.
    csInstallStores();
    g_last_scene_created_file = nullptr;
    g_last_scene_created_fileline = 0;
    zu_show_version(2, 168);
    cs_install_escape();
    director->runWithScene(zu_get_launch_scene(firstScreen_));
    // The sound setting comes from the player record, so it is read after csInstallStores(), and
    // it is applied before the music is started.
    hNode::setSound(PageData::shareDatac()->soundOn != 0);
    hNode::PlayBack(kMusic);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopAllEffects();
    // Only music that is playing is paused; effects are short and are stopped outright instead.
    if (audio->isBackgroundMusicPlaying()) audio->pauseBackgroundMusic();
    __doMyBGEvent();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    __doMyFGEvent();
}
