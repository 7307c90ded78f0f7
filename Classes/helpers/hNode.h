#pragma once
// The process-wide helper node: music and sound effects, the tap guard against double taps, and
// small action helpers (remove a node at the end of a sequence, a breathing pulse, the spiral
// flight of a reshuffle). There is one, hNode::only, made on first use and kept (retained) for
// the whole process; every screen calls hNode::create(sound) and adds it as a child so that its
// timed actions run while that screen is shown. Main thread only; nothing here fails: sound that
// cannot play is the audio engine's to log, a null node is ignored.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "helpers/hCallFunc.h"

class hNode : public engine::Node {
public:
    // How long a set tap guard lasts at most, and how soon it clears itself.
    static constexpr int64_t kLockHoldMicros = 500000;
    static constexpr float kLockDelay = 0.05f;

    // Reaches the one helper node (made on first use): hNode::only->..., or as an hNode*.
    struct only_ref {
        hNode* operator->() const { return get(); }
        operator hNode*() const { return get(); }  // NOLINT: it stands for the node itself
        static hNode* get();
    };
    static const only_ref only;

    const char* className() const override { return "hNode"; }

    // Prepares the node for a new screen: off its old parent (its actions and timers stop), on the
    // engine's current scheduler and action manager, lock clear, lock delay 0.05 s, sound as given.
    // The caller adds the returned node as a child; it stays owned by the process.
    static hNode* create(bool sound);
    static void setSound(bool on);
    static bool getSound();

    // The button click "music/menu.wav", when sound is on.
    static void playSound();
    // An effect from "music/": "d1.mp3" plays "music/d1.mp3", "move_bad" plays "music/move_bad.wav".
    // Nothing when sound is off or name is null.
    static void s_playmusic(const char* name);
    static void _playmusic(const char* name);
    // Background music (name is the whole path, "music/beijing.mp3"): resumes a track that is
    // playing or paused, otherwise starts name looping. Nothing when sound is off or name is null.
    static void PlayBack(const char* name);
    // Stops the background music, playing or paused.
    static void StopBack();

    // The tap guard. True: handle the tap (the guard is now set, and clears itself after the lock
    // delay while the node runs its actions). False: a guarded tap came less than 0.5 s ago. A
    // guard whose clearing never ran, or a clock that went back, lets the tap through.
    static bool lock_tap();
    static bool is_locked();
    // Clears the guard (the delayed action calls it).
    void ulock();

    // Removes node from its parent with cleanup; nothing for null or a node without parent.
    static void remove_node(engine::Node* node);
    // A call action (on hNode::only) that runs remove_node(node); for the end of a sequence.
    // Autoreleased; it keeps node alive until the action itself goes.
    static hCallFunc<engine::Node*>* make_rfun(engine::Node* node);
    // Runs forever on node a gentle breathing of its current scale (four 0.75 s scale-tos).
    static void scale_node(engine::Node* node);
    // A call action (on hNode::only) that runs scale_node(node).
    static hCallFunc<engine::Node*>* make_scale(engine::Node* node);
    // An empty button handler.
    template <class T>
    static void nothing(T) {}

    // The spiral flight of a reshuffled piece: from its position around `centre`, whose orbit
    // centre moves in a straight line to `target`, turning `turns` times in `duration` seconds,
    // the radius shrinking towards minRadius (or first growing to maxRadius). A duration below
    // 0.1 s places the node at target at once.
    static void rotate_action(engine::Node* node, const engine::Vec2& centre, const engine::Vec2& target,
                              float maxRadius, float minRadius, float duration, float turns);

    // What rotate_action runs: the start angle, the rotate-to angles of each step, the step time
    // and the path's control points (empty when the node is simply placed).
    struct rotate_plan {
        float startRotation = 0;
        float stepTime = 0;
        std::vector<float> rotations;       // one per step
        std::vector<engine::Vec2> points;   // steps + 1
    };
    static rotate_plan plan_rotate(const engine::Vec2& from, const engine::Vec2& centre, const engine::Vec2& target,
                                   float maxRadius, float minRadius, float duration, float turns);

private:
    hNode() = default;
    void m_remove(engine::Node* node);
    void m_scale(engine::Node* node);

    bool lock_ = false;
    float lockDelay_ = kLockDelay;
    bool sound_ = true;
    int64_t lockTime_ = 0;  // microseconds since the epoch (zu_now)
    int64_t now_ = 0;
};

// Anchor setters: the node positions itself by its anchor (the ignore-anchor option goes off),
// then takes the anchor named: left/middle/right, bottom/middle/top. Null nodes are ignored.
void setAp_lb(engine::Node* node);
void setAp_mb(engine::Node* node);
void setAp_rb(engine::Node* node);
void setAp_lm(engine::Node* node);
void setAp_mm(engine::Node* node);
void setAp_rm(engine::Node* node);
void setAp_lt(engine::Node* node);
void setAp_rt(engine::Node* node);
void setAp_at(engine::Node* node, float x, float y);

// Writes the time of day to the log as "0  MM:SS.mmm-uuu" (minutes, seconds, milli- and
// microseconds); a diagnostic aid.
void show_htime_gettimeofday();
