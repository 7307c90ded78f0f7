#pragma once
// The level map: a tall picture (1128 x 8000 design units) with the 200 levels as round stops
// along a path, dragged and flung up and down (and a little sideways), a row of five buttons
// at the bottom (main menu, prop shop, share, more apps, help). Unlocked stops open the
// pre-level panel of their level; locked ones are grey; each passed stop shows its stars.
// The screen builds itself over its first 121 frames so that entering it stays smooth.
//
// The scene owns the layer and everything on it. The stop positions, the last map position,
// the unlock / next-level requests from the result panel and the fling are process-wide (one
// map at a time, main thread only).
#include "ZuScene.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class ZuMenu;
class csBossTable;
class hNode;
namespace engine {
class ParticleSystem;
}

class csMap : public engine::Layer {
public:
    static constexpr int levelCount = 200;
    static constexpr float mapWidth = 1128, mapHeight = 8000;
    static constexpr float pieceScale = 1.6f;
    static constexpr int zBackground = -9988;
    // Children of the map layer.
    static constexpr int zLevel = 100, zStars = 101, zNumber = 102, zSparkle = 250;
    static constexpr int zUnlockLock = 10000, zUnlockBurst = 10001;
    static constexpr int tagMapLayer = 0, tagOverlay = 1;
    static constexpr int tagLevel = 8192;    // + level index
    static constexpr int tagStars = 12287;   // + level number (index + 1)
    static constexpr int tagButton = 2600;   // + button number 1..5
    static constexpr int levelPriority = -6, buttonPriority = -16;
    // The staged building: which frame after opening does what.
    static constexpr int stepPlace = 0, stepStatusBar = 1, stepButtons = 3, stepLevels = 7, stepLabels = 11,
                         stepDailyCheck = 30, stepSparkle = 90, stepLast = 120;
    static constexpr int sparkleFrom = 11;  // passed levels before the sparkle trail starts
    static constexpr float sparkleInterval = 0.8f;
    // The fling: a drag counted in frames; 16385 marks one already handled.
    static constexpr unsigned dragHandled = 16385;
    static constexpr unsigned shortDrag = 44;
    static constexpr float maxFlingX = 16, maxFlingY = 30;
    static constexpr float flingDecayX = 0.2f, flingDecayY = 0.3f;

    // The "csMap" scene (autoreleased).
    static ZuScene* __scene1();
    static ZuScene* zu_clone() { return __scene1(); }

    // Boss levels as kept with the player record (loaded on first use).
    static const csBossTable& getBleve();
    // The frame name of boss k's picture ("p13-%02d.png"); k is clamped to 0..39. The text lives
    // in one shared buffer that the next call overwrites.
    static const char* getBname(int k);
    // Unless a pre-level panel is open: generates the player's reached level and opens its panel.
    static void create_play();

    // Stop positions on the map layer, read once from the sheet's designed positions.
    static engine::Vec2 m_menup[levelCount];
    static bool m_menup_isok;
    // The last position given to the map layer.
    static engine::Vec2 m_map_point;
    // Set by the result panel: a level was won for the first time / the player asked for the next
    // one. The next map consumes both.
    static bool m_ulock;
    static bool m_bnext;
    // The fling, kept across visits: the drag's frame counter and the speeds (units per frame).
    static unsigned m_drag_frames;
    static float m_vx, m_vy;

    // The process-wide state above back to program start (the end of a run).
    static void endRun();

    ~csMap() override;
    bool init() override;
    const char* className() const override { return "csMap"; }
    void onExit() override;

    // Level stops: open the tapped level's pre-level panel, or the prop shop without lives.
    void call_play(ZuMenu* menu);
    // The five bottom buttons, by tag 2601..2605.
    void call_menu(ZuMenu* menu);
    void keyBackClicked() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // The once-per-frame steps (scheduled by init; public for tests that step them by hand).
    void scroll_step();
    void build_step();
    void sparkle_step();

    engine::Node* mapLayer() const { return map_; }
    engine::Node* overlay() const { return overlay_; }
    engine::Rect scrollLimits() const { return engine::Rect(xMin_, yMin_, xMax_ - xMin_, yMax_ - yMin_); }
    int buildStep() const { return buildStep_; }
    bool isDragging() const { return dragging_; }
    // The map position clamped to the scroll limits, each coordinate as an integer.
    engine::Vec2 clampToLimits(const engine::Vec2& p) const;

private:
    static void readStopPositions();
    void restorePosition();
    void moveMap(const engine::Vec2& p);
    void placeMap();
    void unlockAnimation();
    void addButtons();
    void addLevels();
    void addLabels();
    void startSparkle();
    int reachedLevel() const;
    static int levelFromTag(int tag) { return tag & 0xff; }

    hNode* helper_ = nullptr;      // the process's helper node, a child while this screen shows
    engine::Layer* map_ = nullptr;      // a child: what scrolls
    engine::Layer* overlay_ = nullptr;  // a child: the bottom buttons
    float xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
    engine::Vec2 dragStartMap_, target_, touchDown_, touchLast_;
    bool dragging_ = false;
    int touchId_ = -1;
    int buildStep_ = 0;
    engine::ParticleSystem* sparkles_[3] = {nullptr, nullptr, nullptr};  // children of the map layer
    unsigned sparkleCount_ = 0;
    int sparkleLevels_ = 0;
};
