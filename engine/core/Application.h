#pragma once
// The application object: one per process, told when launching has finished and when the app
// goes to the background or comes back. The platform layer (window or headless driver) creates
// the loop and calls these.
namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    static Application* getInstance();

    // Returns false when the app cannot start; the platform then exits.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The name a window shows for the application.
    virtual const char* windowTitle() const { return "engine"; }
};

}  // namespace engine
