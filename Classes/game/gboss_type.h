#pragma once
// The boss of a boss level: a pest standing above the board on its shadow, with a health bar,
// little idle jumps, a shake and groans when hit, wound marks past a third and two thirds of its
// lives, and a spin off the screen when beaten. Its lives and the damage dealt live in the level
// description (goals[1][0] lives, goals[2][0] damage, goals[0][0] the boss's number). create()
// returns an autoreleased layer owned by whoever adds it (the game scene's HUD). A missing picture
// leaves that part out; the health still counts.
#include "engine/scene/Layer.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

class gboss_type : public engine::Layer {
public:
    static constexpr int hurtFrames = 30;
    static constexpr float jumpHeight = 25;
    // From the stand up to the health bar: the bar stays clear of the level ribbon above it.
    static constexpr float barHeight = 140;

    static gboss_type* create();
    const char* className() const override { return "gboss_type"; }

    // Builds the sprites, starts the idle jump and the per-frame update.
    void make_data();
    // A hit of strength a: the damage grows by a, never past the lives.
    void subBLives(int a);
    // The health fraction (damage / lives, 1 once beaten); updates the bar, and on the first call
    // after the lives are used up flings the boss off the screen.
    float upGbNum();
    void jAct();
    void dAct();
    void upbbg(float dt);

    // The picture of the k-th boss (k clamped to 0..39) from the player record's boss pictures.
    // The text lives in one shared buffer, overwritten by the next call.
    static const char* bossName(int k);

    float health() const { return health_; }
    int hurtTimer() const { return hurt_; }
    bool jumping() const { return jumping_; }
    engine::Sprite* monster() const { return monster_; }
    engine::Sprite* base() const { return base_; }
    engine::Node* wound(int i) const { return wound_[i]; }
    bool beaten() const { return beaten_; }

private:
    gboss_type() = default;
    void addWound(int i);

    engine::Sprite* base_ = nullptr;      // children of this layer
    engine::Sprite* barFrame_ = nullptr;
    engine::ProgressTimer* bar_ = nullptr;
    engine::Sprite* monster_ = nullptr;
    engine::Node* wound_[2] = {};         // children of the monster: [0] one third, [1] two thirds
    float health_ = 0;
    int hurt_ = 0;
    bool jumping_ = false;
    bool beaten_ = false;
};
