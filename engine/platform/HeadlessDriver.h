#pragma once
// Runs the real game loop with no window, on a fixed 1/60 s frame clock, fed by a script of
// player steps (taps, drags, waits) and able to dump the scene tree or the picture. While it
// runs, the wall clock (engine::Clock) is the frame clock: a scripted `wait 300` is 300 s.
// Exit codes: 0 done, 1 an expectation failed, 2 bad usage, script or output file, 128 + N when
// signal N (SIGTERM, SIGINT) ended the run: it stops at the next frame, no tree is written, and
// the program's shutdown saves as at a normal end (StopSignals.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Script.h"
#include "engine/platform/WindowBackend.h"

namespace engine {

class Application;
class Renderer;

class HeadlessDriver : public WindowBackend {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr int64_t kFrameMicros = 16667;  // the run's clock advances this much a frame
    static constexpr int kTouchId = 1;

    explicit HeadlessDriver(const LaunchOptions& options);
    ~HeadlessDriver() override;

    // Launches `app`, runs the script and the remaining frames, writes the tree. Returns the exit code.
    int run(Application& app) override;

    // Building blocks (also for tests that drive the loop themselves).
    bool setUp(std::string& error);
    void frame();
    // Fits the picture into the run's window size for the design the application set.
    void fitPicture();
    void frames(int n);
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    // Executes one step; returns 0 or the exit code to stop with, and sets `error`.
    int execute(const ScriptStep& step, std::string& error);
    bool writeTree(const std::string& path, std::string& error) const;
    std::string treeJson() const;
    int frameCount() const { return frameCount_; }

private:
    bool stopping() const;  // the director ended or a stop signal came

    LaunchOptions options_;
    Application* app_ = nullptr;  // the application being run (not owned)
    std::unique_ptr<Renderer> renderer_;
    int frameCount_ = 0;
};

}  // namespace engine
