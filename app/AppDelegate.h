#pragma once
#include <array>
#include <memory>

// The game's answer to the platform's life-cycle hooks. Exactly one exists per process: the
// platform entry makes it through create(), which replaces any earlier one.
class AppDelegate {
public:
    // Drawing surface: red, green, blue, alpha, depth, stencil bits and the multisampling count.
    using SurfaceAttributes = std::array<int, 7>;

    static AppDelegate& create();
    static AppDelegate* instance();
    static void destroy();
    ~AppDelegate();

    SurfaceAttributes initGLContextAttrs() const;
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    AppDelegate() = default;
    static std::unique_ptr<AppDelegate>& owner();
};
