#pragma once
// Scripts for the headless driver: one step per line, '#' starts a comment.
//   tap X Y                      touch down and up at a point (design units)
//   drag X0 Y0 X1 Y1 SECONDS     touch down, move over SECONDS, touch up
//   wait SECONDS                 run frames
//   shot FILE.png                write the frame (needs --render offscreen)
//   tree FILE.json               write the scene tree
//   expect-scene NAME            fail unless the running scene has that name
//   background / foreground      the app goes to the background / comes back
//   escape / back                the desktop's Escape key / the phone's back key
// Points lie within +/-kScriptMaxCoordinate design units and times within 0..kScriptMaxSeconds
// (one day of play); anything beyond is refused rather than wrapped into nonsense.
#include <string>
#include <vector>

namespace engine {

constexpr float kScriptMaxCoordinate = 100000.0f;
constexpr float kScriptMaxSeconds = 86400.0f;

struct ScriptStep {
    enum class Kind { Tap, Drag, Wait, Shot, Tree, ExpectScene, Background, Foreground, Escape, Back };
    Kind kind;
    int line;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, seconds = 0;
    std::string text;  // file or scene name
};

// Parses a whole script. On error returns false and sets `error` to "line N: ...".
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace engine
