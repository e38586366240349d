/*
 * Turns script text into commands and plays them through the caller's hooks. The whole text is
 * parsed before anything plays, and one bad line leaves no commands at all. playScript then scales
 * design points to the visible size, looks up named nodes as their command comes up, and stops as
 * soon as keepGoing says no. A table shared by the whole process holds the handlers registered by
 * command word, and the rest names scenes by class for the journal.
 */
#include "engine/testing/script.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "engine/base/journal.h"
#include "engine/director/director.h"
#include "engine/node/node.h"

namespace eng {
namespace {
constexpr float kFrame = 1.0f / 60;

struct Syntax {
    const char* word;
    ScriptCommand::Kind kind;
    // 0 or more is an exact count, at most 5 because parseScript reads them into an array of five;
    // -1 takes exactly one word and -2 one word or more, both kept as text.
    int numbers;        // how many numbers follow
    const char* usage;  // for messages
};
const Syntax kSyntax[] = {
    {"wait", ScriptCommand::Kind::Wait, 1, "wait SECONDS"},
    {"tap", ScriptCommand::Kind::Tap, 2, "tap X Y"},
    {"down", ScriptCommand::Kind::Down, 2, "down X Y"},
    {"move", ScriptCommand::Kind::Move, 2, "move X Y"},
    {"up", ScriptCommand::Kind::Up, 2, "up X Y"},
    {"drag", ScriptCommand::Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"},  // a point: 2 numbers or @name
    {"back", ScriptCommand::Kind::Back, 0, "back"},
    {"screenshot", ScriptCommand::Kind::Screenshot, -1, "screenshot FILE"},
    {"host", ScriptCommand::Kind::Host, -2, "host CALLBACK [ARG...]"},
    {"online", ScriptCommand::Kind::Online, 0, "online"},
    {"offline", ScriptCommand::Kind::Offline, 0, "offline"},
    {"globals", ScriptCommand::Kind::Globals, 0, "globals"},
};

bool number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // strtof stops at the first character it cannot use, so the end must be the end of the word:
    // `12px` fails. The finite test turns away `inf`, `nan` and values too large for a float, such
    // as `1e99`.
    return !s.empty() && end && *end == 0 && std::isfinite(out);
}

std::map<std::string, ScriptCommandHandler>& handlers() {
    // Built on first use, so a handler can be registered from another file's static initialiser,
    // whatever order those run in.
    static std::map<std::string, ScriptCommandHandler> h;
    return h;
}

// The class's own name, without its namespaces: `Bath`, not `activities::Bath`.
std::string demangle(const std::type_info& t) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : t.name();
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Returns a copy of the result with the commands parsed so far dropped, so a caller cannot
    // play the first half of a faulty script.
    auto fail = [&](const std::string& why) {
        out.errorLine = lineNo;
        out.error = "line " + std::to_string(lineNo) + ": " + why;
        out.commands.clear();
        return out;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // With no `#` find gives npos and the whole line is kept. A `#` cuts the line wherever it
        // stands, so a file name or host argument cannot contain one.
        std::string body = raw.substr(0, raw.find('#'));
        std::istringstream words(body);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        const Syntax* syn = nullptr;
        for (const Syntax& s : kSyntax)
            if (w[0] == s.word) syn = &s;
        std::string shown = body;
        while (!shown.empty() && std::isspace(static_cast<unsigned char>(shown.back()))) shown.pop_back();
        if (!syn) return fail("unknown command `" + w[0] + "` in `" + shown + "`");
        ScriptCommand c;
        c.kind = syn->kind, c.line = lineNo, c.name = w[0];
        std::size_t given = w.size() - 1;
        if (syn->numbers == -1 || syn->numbers == -2) {
            if (given == 0 || (syn->numbers == -1 && given != 1))
                return fail(std::string(syn->word) + " needs " + syn->usage + ", got `" + shown + "`");
            c.args.assign(w.begin() + 1, w.end());
        } else {
            // Each `@name` stands for the two numbers of one point; `@name+DX,DY` for a point that
            // far from the node, in design units, and those two numbers are the offset.
            const bool points = syn->kind != ScriptCommand::Kind::Wait;
            std::vector<std::string> nums;
            std::string names[2];
            for (std::size_t i = 1; i < w.size(); ++i) {
                const std::size_t at = nums.size() / 2;
                // A name counts where a point begins, after an even count of numbers, and as the
                // first or second point, which also keeps `at` inside names[2]. Elsewhere, as in
                // the seconds of a drag, `@x` is kept as a plain word and fails below as not a
                // number.
                if (points && w[i].size() > 1 && w[i][0] == '@' && nums.size() % 2 == 0 && at < 2) {
                    // For `@boy+10,-20` plus is 4 and comma is 7, giving the name `boy` and the
                    // numbers `10` and `-20`.
                    const std::size_t plus = w[i].find('+'), comma = w[i].find(',', plus);
                    names[at] = w[i].substr(1, plus == std::string::npos ? std::string::npos : plus - 1);
                    if (plus == std::string::npos) nums.insert(nums.end(), {"0", "0"});
                    else if (comma == std::string::npos || names[at].empty())
                        return fail("expected `@name+DX,DY`, got `" + w[i] + "` in `" + shown + "`");
                    else nums.insert(nums.end(), {w[i].substr(plus + 1, comma - plus - 1), w[i].substr(comma + 1)});
                } else {
                    nums.push_back(w[i]);
                }
            }
            // Counted after names have become two numbers each: `drag @soap @tub 1` gives 2 + 2 +
            // 1 = 5. The exact match also keeps the loop below inside v[5].
            given = nums.size();
            if (given != static_cast<std::size_t>(syn->numbers))
                return fail(std::string("expected `") + syn->usage + "`, got `" + shown + "`");
            float v[5] = {};
            for (std::size_t i = 0; i < given; ++i)
                if (!number(nums[i], v[i])) return fail("`" + nums[i] + "` is not a number in `" + shown + "`");
            c.fromNode = names[0];
            c.toNode = names[1];
            if (c.kind == ScriptCommand::Kind::Wait) c.seconds = v[0];
            else c.from = {v[0], v[1]};
            if (c.kind == ScriptCommand::Kind::Drag) c.to = {v[2], v[3]}, c.seconds = v[4];
            if ((c.kind == ScriptCommand::Kind::Wait || c.kind == ScriptCommand::Kind::Drag) && c.seconds < 0)
                return fail("a time cannot be negative in `" + shown + "`");
            // At the limit of 1e6 s a command takes about 60 million frames, which fits the int
            // that playScript counts in.
            if (c.seconds > kMaxScriptSeconds)
                return fail("a time cannot be over " + std::to_string(long(kMaxScriptSeconds)) + " s in `" + shown +
                            "`");
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

bool playScript(const std::vector<ScriptCommand>& commands, const ScriptHooks& hooks, Size visible,
                const std::function<bool()>& keepGoing) {
    const float sx = visible.width / 1024.0f, sy = visible.height / 768.0f;
    auto world = [&](Vec2 p) { return Vec2(p.x * sx, p.y * sy); };
    auto frames = [](float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); };
    // One frame, then the question whether to go on; a false here ends the run from inside a wait
    // or a drag too.
    auto step = [&] {
        if (hooks.step) hooks.step();
        return keepGoing();
    };
    auto touchWorld = [&](TouchPhase ph, Vec2 w) {
        if (hooks.touch) hooks.touch(ph, w);
        return step();
    };
    // A command's two points in world space, named nodes looked up as the line plays (a named
    // point's numbers are its offset from the node).
    auto resolve = [&](const ScriptCommand& c, Vec2& from, Vec2& to) {
        // Both points are settled before the command sends anything, so a drag whose end node is
        // missing never puts the finger down.
        from = world(c.from), to = world(c.to);
        for (auto [name, out] : {std::pair{&c.fromNode, &from}, std::pair{&c.toNode, &to}}) {
            if (name->empty()) continue;
            // Saved first because the lookup overwrites *out with the node's middle. The offset is
            // already scaled: at twice the design width, `@boy+10,0` lands 20 world units right of
            // the middle.
            const Vec2 offset = *out;
            if (hooks.locate ? hooks.locate(*name, *out) : locateInRunningScene(*name, *out)) {
                *out = *out + offset;
                continue;
            }
            if (hooks.error)
                hooks.error("line " + std::to_string(c.line) + ": no node named `" + *name + "` on screen");
            return false;
        }
        return true;
    };
    using K = ScriptCommand::Kind;
    for (const ScriptCommand& c : commands) {
        // Asked here as well as after a frame, since commands such as screenshot and host take no
        // frame and would otherwise run on after a stop.
        if (!keepGoing()) return false;
        Vec2 from, to;
        if (!resolve(c, from, to)) return false;
        switch (c.kind) {
        case K::Wait:
            // A wait under half a frame rounds to 0 and steps nothing.
            for (int i = frames(c.seconds); i > 0; --i)
                if (!step()) return false;
            break;
        case K::Tap:
            // Two frames, one for the press and one for the release. The point was resolved once,
            // so the release lands where the press did even if the node has moved since.
            if (!touchWorld(TouchPhase::Began, from) || !touchWorld(TouchPhase::Ended, from)) return false;
            break;
        case K::Down:
            if (!touchWorld(TouchPhase::Began, from)) return false;
            break;
        case K::Move:
            if (!touchWorld(TouchPhase::Moved, from)) return false;
            break;
        case K::Up:
            if (!touchWorld(TouchPhase::Ended, from)) return false;
            break;
        case K::Drag: {
            if (!touchWorld(TouchPhase::Began, from)) return false;
            // At least one move, so the finger reaches `to` before it lifts even in a drag of 0 s.
            // 0.05 s gives 3 moves, at 1/3, 2/3 and the full way, and 5 frames with the press and
            // release.
            int n = std::max(1, frames(c.seconds));
            for (int i = 1; i <= n; ++i)
                if (!touchWorld(TouchPhase::Moved, Vec2::lerp(from, to, static_cast<float>(i) / n))) return false;
            if (!touchWorld(TouchPhase::Ended, to)) return false;
            break;
        }
        case K::Back:
            if (hooks.back) hooks.back();
            if (!step()) return false;
            break;
        case K::Screenshot:
            // args[0] relies on the parser having insisted on exactly one word; commands built by
            // hand must supply it too.
            if (hooks.screenshot) hooks.screenshot(c.args[0]);
            break;
        case K::Host:
        case K::Online:
        case K::Offline:
        case K::Globals:
            if (hooks.other) hooks.other(c);
            break;
        }
    }
    return true;
}

bool locateInRunningScene(const std::string& name, Vec2& world) {
    Scene* scene = Director::get().getRunningScene();
    Node* n = scene ? scene->findByName(name) : nullptr;
    // `world` is left as it was when there is no scene or no such node.
    if (!n) return false;
    Size c = n->getContentSize();
    world = n->convertToWorldSpace({c.width / 2, c.height / 2});
    return true;
}

void setScriptCommandHandler(const std::string& command, ScriptCommandHandler handler) {
    // A second registration for the same word replaces the first, and an empty handler counts as
    // none when the command is run.
    handlers()[command] = std::move(handler);
}

bool runScriptCommandHandler(const std::string& command, const std::vector<std::string>& args) {
    auto it = handlers().find(command);
    if (it == handlers().end() || !it->second) return false;
    it->second(args);
    return true;
}

std::string sceneClassName(const Scene* scene) {
    if (!scene) return "";
    // typeid of the dereferenced pointer gives the object's real class, so a subclass of Scene is
    // named here and a plain Scene goes on to its children.
    if (typeid(*scene) != typeid(Scene)) return demangle(typeid(*scene));
    // The first child that is a Layer or derived from it gives the name; other nodes before it are
    // passed over.
    for (const Node* child : scene->getChildren())
        if (dynamic_cast<const Layer*>(child)) return demangle(typeid(*child));
    return "Scene";
}

void SceneWatcher::check() {
    const Scene* now = Director::get().getRunningScene();
    // A spell with no running scene leaves last_ alone, so the same scene coming back is not
    // recorded twice.
    if (now == last_ || !now) return;
    last_ = now;
    Journal::get().record("scene", {{"class", sceneClassName(now)}});
}

}  // namespace eng
