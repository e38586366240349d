// The desktop runner: the game in a window played with the mouse, or headless for scripts, with a
// journal of what happened and screenshots on request.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppDelegate.h"
#include "app/host/DesktopHost.h"
#include "desktop/demo_scene.h"
#include "desktop/input_bridge.h"
#include "desktop/journal_bridge.h"
#include "desktop/monkey_mode.h"
#include "desktop/options.h"
#include "desktop/platform_demo.h"
#include "desktop/platform_setup.h"
#include "desktop/window.h"
#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/testing/script.h"

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr float kDefaultHeadlessSeconds = 2;
constexpr int kExitBadInput = 2;

// A script is a small text file: a directory, a FIFO or a device (which could block the start for
// ever) and anything larger than any real script are refused.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
bool readScript(const std::string& path, std::string& out, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return why = "cannot read it", false;
    if (!std::filesystem::is_regular_file(status)) return why = "it is not a regular file", false;
    if (std::filesystem::file_size(path, ec) > kMaxScriptBytes) return why = "it is larger than 16 MB", false;
    std::ifstream in(path);
    if (!in) return why = "cannot read it", false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

void screenshot(eng::Renderer& r, const std::string& file) {
    bool ok = r.saveScreenshot(file);
    eng::Journal::get().record("screenshot", {{"path", file}, {"ok", ok}});
    if (ok) eng::log("screenshot %s", file.c_str());
}

// Host, connectivity and globals belong to the game; until it registers handlers the command is
// only recorded.
void dispatchOther(const eng::ScriptCommand& c) {
    std::vector<eng::Json> args(c.args.begin(), c.args.end());
    std::string list = "[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) list += ',';
        args[i].write(list);
    }
    list += ']';
    eng::Journal::get().record("script", {{"command", c.name}, {"args", eng::Json::raw(list)}});
    if (!eng::runScriptCommandHandler(c.name, c.args))
        eng::log("script line %d: nothing in the game answers `%s` yet", c.line, c.name.c_str());
}
}  // namespace

// SDL falls back to drivers that draw nowhere when there is no display; a window there would run
// unseen for as long as it is left. Asked for by name (tests do), they are taken as meant.
static bool windowCanShow() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

int main(int argc, char** argv) {
    RunOptions opt;
    std::string error;
    if (!parseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "twins: %s\n%s", error.c_str(), usageText());
        return kExitBadInput;
    }
    if (opt.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (opt.monkey > 0) return runMonkeyMode(opt);
    std::unique_ptr<GameWindow> win;
    std::vector<eng::ScriptCommand> script;
    if (!opt.script.empty()) {
        std::string text;
        std::string why;
        if (!readScript(opt.script, text, why)) {
            std::fprintf(stderr, "twins: the script %s: %s\n", opt.script.c_str(), why.c_str());
            return kExitBadInput;
        }
        eng::ScriptParse parsed = eng::parseScript(text);
        if (!parsed.ok()) {
            std::fprintf(stderr, "twins: %s: %s\n", opt.script.c_str(), parsed.error.c_str());
            return kExitBadInput;
        }
        script = std::move(parsed.commands);
    }

    if (!opt.journal.empty() && !eng::Journal::get().openFile(opt.journal)) return 1;
    if (opt.seed) eng::seedRandom(*opt.seed);
    if (SDL_Init(opt.headless ? 0 : SDL_INIT_VIDEO) != 0) {
        eng::logError("cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    if (!opt.headless && !windowCanShow()) {
        std::fprintf(stderr,
                     "twins: no display to show a window on (video driver `%s`). Without one, run headless: "
                     "--headless with --seconds N or --script FILE; for a window, run where there is a display "
                     "(DISPLAY or WAYLAND_DISPLAY set)\n",
                     SDL_GetCurrentVideoDriver());
        SDL_Quit();
        return 1;
    }
    if (!opt.headless) {
        const WindowSizes sizes = chooseWindowSizes(displayRoom(), opt.sizeGiven ? &opt.size : nullptr);
        opt.size = sizes.game;
        win = GameWindow::open(sizes.game, sizes.window, opt.fullscreen);
        if (!win) {
            SDL_Quit();
            return 1;
        }
    }
    setInputLogged(opt.verbose);
    auto& director = eng::Director::get();
    director.setVisibleSize(opt.size);
    setUpPlatform(opt);

    std::unique_ptr<eng::Renderer> renderer;
    if (opt.headless) renderer = eng::Renderer::createHeadless(opt.size);
    else renderer = eng::Renderer::createForWindow(win->sdl(), script.empty());
    if (!renderer) return 1;
    eng::SceneWatcher scenes;
    JournalBridge services;
    renderer->install([&] {
        scenes.check();
        services.poll();
    });
    eng::Journal::get().record("run",
                               {{"width", opt.size.width},
                                {"height", opt.size.height},
                                {"headless", opt.headless},
                                {"seed", opt.seed ? eng::Json(static_cast<long long>(*opt.seed)) : eng::Json()}});

    DesktopHost& host = DesktopHost::install(eng::FileUtils::get().getWritablePath() + "pictures");
    host.setOnline(!opt.offline);
    AppDelegate& app = AppDelegate::create();
    app.applicationDidFinishLaunching();
    host.start();
    if (opt.demo) director.replaceScene(createDemoScene());
    if (opt.platformDemo) director.replaceScene(createPlatformDemoScene());

    auto frame = [&] {
        if (win) win->pollEvents();
        host.tick();
        if (opt.headless)
            eng::RenderTexture::finishSaves();  // frames as fast as they go: a save ends at the same frame
        return director.mainLoop(kFrame) && !(win && win->closed());
    };
    bool scriptFailed = false;
    if (!script.empty()) {
        eng::ScriptHooks hooks;
        hooks.step = [&] { frame(); };
        hooks.touch = deliverTouch;
        hooks.back = deliverBackKey;
        hooks.screenshot = [&](const std::string& f) { screenshot(*renderer, f); };
        hooks.other = dispatchOther;
        hooks.error = [&](const std::string& why) {
            std::fprintf(stderr, "twins: %s: %s\n", opt.script.c_str(), why.c_str());
            scriptFailed = true;
        };
        eng::playScript(script, hooks, opt.size, [&] { return !director.hasEnded() && !(win && win->closed()); });
    } else if (opt.headless) {
        // As fast as the machine goes: game time is counted in frames, not read from a clock.
        float seconds = opt.seconds >= 0 ? opt.seconds : kDefaultHeadlessSeconds;
        for (long i = std::lround(seconds / kFrame); i > 0 && frame(); --i) {}
    } else {
        // A window plays in real time: one fixed step of game time per frame, paced to 60 Hz (the
        // display's vsync may pace it already), until closed or --seconds have passed.
        long left = opt.seconds >= 0 ? std::lround(opt.seconds / kFrame) : -1;
        double next = static_cast<double>(SDL_GetTicks64());
        while (left != 0 && frame()) {
            if (left > 0) --left;
            next += 1000.0 * kFrame;
            double now = static_cast<double>(SDL_GetTicks64());
            if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
            else next = now;
        }
    }

    services.poll();
    if (!opt.screenshot.empty() && !director.hasEnded()) screenshot(*renderer, opt.screenshot);
    eng::log("ran %ld frames%s", director.getFrameCount(), opt.headless ? " headless" : "");
    eng::Journal::get().record("end", {{"frames", director.getFrameCount()}});
    director.end();
    director.mainLoop(0);
    renderer.reset();
    tearDownPlatform();
    eng::Journal::get().close();
    win.reset();
    SDL_Quit();
    return scriptFailed ? 2 : 0;
}
