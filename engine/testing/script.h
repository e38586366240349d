#pragma once
// Scripted runs: a plain-text list of commands, one a line, '#' starting a comment.
//   wait SECONDS            game time, in whole 1/60 s frames
//   tap X Y | down X Y | move X Y | up X Y
//   drag X1 Y1 X2 Y2 SECONDS
// Any point may instead be `@name`: the middle of the running scene's node of that name, found
// when the line plays, so one script plays on every screen size (`tap @boy`, `drag @soap @tub 1`,
// `drag @soap 500 400 1`). A name that is not on screen then stops the run with its line.
//   back                    the Android back key
//   screenshot FILE
//   host CALLBACK [ARG...]  a native callback from the host (myCppFunction, AvailAd, endGame ...)
//   online | offline        the host's connectivity from now on
//   globals                 the shared globals into the journal
// Points are in the 1024 x 768 design space, y up, and scaled to the visible size (sx, sy).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace eng {

class Scene;

// The longest time a `wait`, a `drag` or a run may take: about eleven days of frames, well inside
// what a frame count holds.
constexpr float kMaxScriptSeconds = 1e6f;

struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, Back, Screenshot, Host, Online, Offline, Globals };
    Kind kind = Kind::Wait;
    int line = 0;
    Vec2 from, to;                  // design points (tap, down, move, up: `from`)
    std::string fromNode, toNode;   // `@name` points instead of `from` and `to`
    float seconds = 0;              // wait, drag
    std::string name;               // the command word as written
    std::vector<std::string> args;  // screenshot: the file; host: the callback and its arguments
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // 0: no error
    std::string error;  // "line 3: tap needs X Y, got `tap 10`"
    bool ok() const { return errorLine == 0; }
};

ScriptParse parseScript(const std::string& text);

enum class TouchPhase { Began, Moved, Ended };

// What a script does to the program around it. step runs one frame; every input command is
// followed by one frame so the engine sees it; screenshot, host, online, offline and globals take
// no frame of their own.
struct ScriptHooks {
    std::function<void()> step;
    std::function<void(TouchPhase, Vec2 world)> touch;
    std::function<void()> back;
    std::function<void(const std::string& file)> screenshot;
    // host, online, offline, globals
    std::function<void(const ScriptCommand&)> other;
    // Where a named node's middle is on screen (world space); false when there is none.
    std::function<bool(const std::string& name, Vec2& world)> locate;
    // A line that cannot play (a named node that is not there); the run stops after it.
    std::function<void(const std::string& why)> error;
};

// Plays the commands; stops early (false) once `keepGoing` says no (the game ended).
bool playScript(
    const std::vector<ScriptCommand>& commands, const ScriptHooks& hooks, Size visible,
    const std::function<bool()>& keepGoing = [] { return true; });

// The game answers `host`, `online`, `offline` and `globals` by registering a handler for each;
// args are those of the line (for host, the callback name first).
using ScriptCommandHandler = std::function<void(const std::vector<std::string>& args)>;
void setScriptCommandHandler(const std::string& command, ScriptCommandHandler handler);
// Runs the handler registered for the command; false when there is none.
bool runScriptCommandHandler(const std::string& command, const std::vector<std::string>& args);

// The default `locate`: the middle of the first node of that name in the running scene.
bool locateInRunningScene(const std::string& name, Vec2& world);

// The game's name for a scene: its own class, or for a plain Scene holding one screen layer the
// layer's class (`Bath`, `Splash`).
std::string sceneClassName(const Scene* scene);

// Records "scene" in the journal each time a new scene is running; call it once a frame.
class SceneWatcher {
public:
    void check();

private:
    const Scene* last_ = nullptr;
};

}  // namespace eng
