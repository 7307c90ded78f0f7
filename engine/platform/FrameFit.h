#pragma once
// Where the picture goes in a window. Within the range of phone shapes the game is laid out for
// (from 4:3 to 16:9 along the design's long side, where the no-border policy still shows the
// layout's whole content area) the picture takes the whole window and the view's no-border
// policy fills it. A window shaped beyond that range (a laptop's landscape browser, a 19.5:9
// phone) would have part of the screens cut away, so the picture keeps the design's own shape,
// whole, centred, with bars beside or above and below it.
namespace engine {

struct FrameFit {
    // In window pixels, origin top left.
    int x = 0, y = 0, width = 0, height = 0;
};

constexpr float kSquarestPhoneShape = 4.0f / 3.0f;
constexpr float kTallestPhoneShape = 16.0f / 9.0f;

// The rectangle of a `windowWidth` × `windowHeight` window that the picture of a design of
// `designWidth` × `designHeight` goes into. An empty window or design gives the whole window.
FrameFit fitFrame(int windowWidth, int windowHeight, float designWidth, float designHeight);

}  // namespace engine
