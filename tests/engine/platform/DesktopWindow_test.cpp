// The desktop window on SDL's offscreen video driver: clicks become touches in design units,
// Escape is the back key, minimise/restore reach the application, and the loop stops after
// the frames asked for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Keypad.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MessageBox.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Counts what reaches the application. The menu callback holds a pointer to this object, so it
// must outlive the window's run; the test declares it before the window for that reason.
class ProbeApp : public Application, public KeypadDelegate {
public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->getOpenGLView()->setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
        Scene* s = Scene::create();
        auto* item = MenuItemSprite::create(LayerColor::create(Color4B(0, 200, 0, 255), 100, 100), nullptr, nullptr,
                                            [this](Ref*) { ++taps; });
        Menu* menu = Menu::createWithItem(item);
        menu->setPosition(Vec2(384, 640));
        s->addChild(menu);
        d->runWithScene(s);
        d->getKeypadDispatcher()->addDelegate(this);
        frameSize = d->getOpenGLView()->getFrameSize();
        // Scheduled rather than pushed here, so that the events enter the queue only when the
        // scene's scheduler runs, not while the application is still launching.
        s->scheduleOnce([](float) { pushPlayerEvents(); }, 0, "player");
        return true;
    }
    // What a player does once the scene shows: click the button's centre, press Escape,
    // minimise and restore the window.
    static void pushPlayerEvents() {
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        // Real SDL input events name the window they belong to; events built by hand have to be
        // given the id.
        Uint32 id = SDL_GetWindowID(w);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        // The centre of the 384 x 640 window. The design is twice as large each way, so (192, 320)
        // becomes (384, 640), where the menu stands.
        e.button.x = 192;
        e.button.y = 320;
        SDL_PushEvent(&e);
        // SDL copies an event when it is pushed, so the same struct can be changed and sent again.
        // The release keeps the button and position of the press, which makes the pair a click.
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.windowID = id;
        k.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&k);
        SDL_Event m{};
        m.type = SDL_WINDOWEVENT;
        m.window.windowID = id;
        m.window.event = SDL_WINDOWEVENT_MINIMIZED;
        SDL_PushEvent(&m);
        m.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&m);
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    void keyBackClicked() override { ++backs; }

    int taps = 0, backs = 0, background = 0, foreground = 0;
    Size frameSize;
};

TEST(DesktopWindow, InputAndWindowEventsReachTheGame) {
    // An unset variable gives null, which fails this check too, and the test stops before any
    // window is made.
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen") << "tests must not open a real window";
    LaunchOptions o;
    o.windowWidth = 384;
    o.windowHeight = 640;
    // The loop ends by itself after this many frames. They have to cover the scheduled push and
    // the handling of the events it queued.
    o.frames = 5;
    int code;
    ProbeApp app;
    {
        DesktopWindow window(o);
        code = window.run(app);
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.frameSize, Size(384, 640));
    EXPECT_EQ(app.taps, 1);
    EXPECT_EQ(app.backs, 1);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    // Undoes the addDelegate() made at launch. It must come before destroyInstance(), because the
    // dispatcher is reached through the director, and before the application goes out of scope.
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(&app);
    Director::destroyInstance();
}

// A landscape window shows the whole portrait design between bars: the view gets the picture's
// size, a click on the window's centre reaches the design's centre, a click on a bar nothing.
class LandscapeProbe : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->getOpenGLView()->setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
        Scene* s = Scene::create();
        auto* item = MenuItemSprite::create(LayerColor::create(Color4B(0, 200, 0, 255), 100, 100), nullptr, nullptr,
                                            [this](Ref*) { ++taps; });
        Menu* menu = Menu::createWithItem(item);
        menu->setPosition(Vec2(384, 640));
        s->addChild(menu);
        d->runWithScene(s);
        // The sizes are read once the scene is running, and the clicks are queued from the same
        // callback.
        s->scheduleOnce(
            [this](float) {
                View* v = Director::getInstance()->getOpenGLView();
                frameSize = v->getFrameSize();
                visibleSize = v->getVisibleSize();
                Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
                // The picture is 540 wide in a window of 1440, which leaves a bar of 450 on each
                // side. So x 100 is on the left bar, and 720 with y 450 is the middle of the
                // window.
                for (int x : {100, 720}) {  // a bar, then the centre
                    SDL_Event e{};
                    e.type = SDL_MOUSEBUTTONDOWN;
                    e.button.windowID = id;
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.x = x;
                    e.button.y = 450;
                    SDL_PushEvent(&e);
                    e.type = SDL_MOUSEBUTTONUP;
                    SDL_PushEvent(&e);
                }
            },
            0, "player");
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int taps = 0;
    Size frameSize, visibleSize;
};

TEST(DesktopWindow, ALandscapeWindowShowsTheWholeDesignBetweenBars) {
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen") << "tests must not open a real window";
    LaunchOptions o;
    o.windowWidth = 1440;
    o.windowHeight = 900;
    o.frames = 5;
    LandscapeProbe app;
    int code;
    {
        DesktopWindow window(o);
        code = window.run(app);
    }
    EXPECT_EQ(code, 0);
    // The full height of 900 at the design's ratio gives a width of 900 * 768 / 1280 = 540.
    EXPECT_EQ(app.frameSize, Size(540, 900));
    // The NoBorder policy crops when the ratios differ. The view is given the picture's size, 540
    // x 900, which has the design's ratio, so nothing is cropped.
    EXPECT_EQ(app.visibleSize, Size(768, 1280)) << "nothing of the design is cut off";
    EXPECT_EQ(app.taps, 1) << "the bar takes no tap; the centre of the window is the design's";
    Director::destroyInstance();
}

// Shows a scene and notes, each frame, the window's title and whether boxes have a back end.
class TitleProbe : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDisplayStats(true);
        Scene* s = Scene::create();
        // An interval of 0 runs the callback every frame, so the members end up with what the last
        // frame saw. The title is copied into a string, since the checks run after the window is
        // gone.
        s->schedule(
            [this](float) {
                title = SDL_GetWindowTitle(SDL_GL_GetCurrentWindow());
                boxesShown = MessageBox::getBackend() != nullptr;
            },
            0, "probe");
        d->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    const char* windowTitle() const override { return "Probe"; }
    std::string title;
    bool boxesShown = false;
};

TEST(DesktopWindow, ShowsTheFrameRateWhenAskedAndBoxesWhileOpen) {
    LaunchOptions o;
    o.windowWidth = 384;
    o.windowHeight = 640;
    o.frames = 80;  // a little over a second at 60 frames a second
    TitleProbe app;
    {
        DesktopWindow window(o);
        ASSERT_EQ(window.run(app), 0);
    }
    EXPECT_NE(app.title.find(" fps)"), std::string::npos) << app.title;
    // rfind() with position 0 can match only at the start, so this asks whether the title begins
    // with "Probe (".
    EXPECT_EQ(app.title.rfind("Probe (", 0), 0u) << app.title << ": the application names its window";
    EXPECT_TRUE(app.boxesShown) << "the window shows message boxes while it is open";
    EXPECT_EQ(MessageBox::getBackend(), nullptr) << "and no more once it closed";
    Director::destroyInstance();
}

TEST(DesktopWindow, OpensPortraitAndFitsTheScreen) {
    int w = 0, h = 0;
    // The height is nine tenths of the screen, 1080 * 0.9 = 972, and the width follows from the
    // 768 x 1280 ratio: 972 * 0.6 = 583.2, cut to 583.
    DesktopWindow::initialSize(1920, 1080, w, h);
    EXPECT_EQ(h, 972);
    EXPECT_EQ(w, 583);
    // Nine tenths of 1600 would be 1440, but the window does not grow beyond the design's own 768
    // x 1280.
    DesktopWindow::initialSize(2560, 1600, w, h);
    EXPECT_EQ(h, 1280);
    EXPECT_EQ(w, 768);
    // A narrow screen limits the width instead.
    DesktopWindow::initialSize(400, 1600, w, h);
    // The width takes the whole 400 here, and the height follows from it: 400 / 0.6 = 666.7,
    // rounded to 667.
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 667);
}

// Moves and resizes the window a few frames in, as a player dragging it, and notes the size
// the window opened with.
class PlacementProbe : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->getOpenGLView()->setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
        // Read during launch, before the scheduled move can run, so these are the values the
        // window opened with.
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &openedWidth, &openedHeight);
        SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &openedX, &openedY);
        frame = d->getOpenGLView()->getFrameSize();
        Scene* s = Scene::create();
        // A width of zero or less means that the window is left where it opened.
        if (moveTo.width > 0) {
            s->scheduleOnce(
                [this](float) {
                    SDL_Window* w = SDL_GL_GetCurrentWindow();
                    SDL_SetWindowSize(w, moveTo.width, moveTo.height);
                    SDL_SetWindowPosition(w, moveTo.x, moveTo.y);
                },
                0, "move");
        }
        d->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    DesktopWindow::Placement moveTo;
    int openedWidth = 0, openedHeight = 0, openedX = 0, openedY = 0;
    Size frame;
};

// Gives each test a writable folder of its own, so that a placement saved by one test cannot
// decide how the window opens in another.
class DesktopPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp() writes the folder's final
        // name over the X characters.
        char tmpl[] = "/tmp/berrywick-window-XXXXXX";
        dir_ = mkdtemp(tmpl);
        FileUtils::getInstance()->setWritablePath(dir_);
    }
    void TearDown() override {
        // The director and the file utilities go first, while the folder they were set up with
        // still exists.
        Director::destroyInstance();
        FileUtils::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    struct Opened {
        int width, height, x, y;
        Size frame;
    };
    // Opens, runs and closes the window once, as one start of the program. The options give no
    // window size, so it comes from the saved placement or the default. The values are copied out
    // because the probe ends with this call.
    Opened runOnce(const DesktopWindow::Placement& moveTo, int frames = 5) {
        LaunchOptions o;
        o.frames = frames;
        PlacementProbe app;
        app.moveTo = moveTo;
        {
            DesktopWindow window(o);
            // EXPECT and not ASSERT, since GoogleTest's fatal checks can only be used in functions
            // that return void.
            EXPECT_EQ(window.run(app), 0);
        }
        Director::destroyInstance();  // each run starts with a fresh director, as a program does
        return Opened{app.openedWidth, app.openedHeight, app.openedX, app.openedY, app.frame};
    }
    std::string dir_;
};

TEST_F(DesktopPlacement, TheWindowOpensWhereAndAsLargeAsItWasLeft) {
    SDL_Rect usable{};
    // The display bounds can only be asked for once SDL's video subsystem is running, and here
    // that is before any window exists.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // Placed relative to the usable area, so it lies on the display wherever that begins. 420 x
    // 700 has the design's ratio of 0.6, so no bars appear and the frame size checked at the end
    // equals the window size.
    const DesktopWindow::Placement moved{usable.x + 30, usable.y + 40, 420, 700, false};
    runOnce(moved);
    DesktopWindow::Placement kept;
    ASSERT_TRUE(DesktopWindow::readPlacement(DesktopWindow::placementFile(), kept));
    EXPECT_EQ(kept.x, moved.x);
    EXPECT_EQ(kept.y, moved.y);
    EXPECT_EQ(kept.width, moved.width);
    EXPECT_EQ(kept.height, moved.height);
    // Where a player was is theirs alone, like everything else in the data folder.
    const auto mode = std::filesystem::status(DesktopWindow::placementFile()).permissions();
    // The mask drops bits outside the usual nine, such as the sticky bit; what is left must be
    // read and write for the owner and nothing else.
    EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Nothing is moved in this run, so the size and position it opens with can only come from the
    // file the first run left.
    Opened next = runOnce({});
    EXPECT_EQ(next.width, 420);
    EXPECT_EQ(next.height, 700);
    EXPECT_EQ(next.x, moved.x);
    EXPECT_EQ(next.y, moved.y);
    EXPECT_EQ(next.frame, Size(420, 700)) << "the game lays out for the window it has";
}

TEST_F(DesktopPlacement, APlaceOffEveryDisplayOrABadFileGivesTheDefaultWindow) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int w = 0, h = 0;
    // The expected size is worked out for the display the test runs on, so it holds whatever size
    // that display has.
    DesktopWindow::initialSize(usable.w, usable.h, w, h);
    const char* files[] = {
        "x=90000\ny=90000\nwidth=400\nheight=600\nmaximised=0\n",  // a display no longer there
        "x=10\ny=10\nwidth=400\n",                                 // cut short
        "x=10\ny=ten\nwidth=400\nheight=600\n",                   // not a number
        "x=10\ny=10\nwidth=-5\nheight=600\n",                     // no size
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the window reads it. It is written anew for each case, since a run saves its own
        // placement to the same file.
        std::ofstream(DesktopWindow::placementFile()) << text;
        // Two frames are enough, because the opened size is noted at launch.
        Opened opened = runOnce({}, 2);
        EXPECT_EQ(opened.width, w);
        EXPECT_EQ(opened.height, h);
    }
}

}  // namespace
