#pragma once
// Easing curves: each maps progress t in [0, 1] to eased progress, with f(0) = 0 and f(1) = 1
// exactly. Back and elastic curves leave [0, 1] in between. Each "out" curve is the mirror of
// its "in" curve (out(t) = 1 - in(1 - t)); "in-out" curves run the "in" half then the "out" half.
namespace engine {
namespace easing {

float linear(float t);
// Power curves; rate > 0 (1 is linear).
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
// Overshoots backwards (in) or forwards (out) by about 10 % before settling.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// Oscillating curves; period > 0 (0.3 is usual; in-out uses 0.45 in common practice).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

}  // namespace easing
}  // namespace engine
