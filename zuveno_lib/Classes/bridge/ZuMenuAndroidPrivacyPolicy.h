#pragma once
// The privacy-policy button: a one-item menu whose picture (stored inside the program) opens
// the privacy-policy page when tapped. Create adds it to layer (z 999999999) at the fractions
// (fx, fy) of the screen and returns it (owned by layer); null when layer is null or the
// picture cannot be decoded (logged).
namespace engine {
class Menu;
class Node;
}  // namespace engine

constexpr int kZuPrivacyPolicyZOrder = 999999999;

class ZuMenuAndroidPrivacyPolicy {
public:
    static engine::Menu* Create(engine::Node* layer, float fx, float fy);
};
