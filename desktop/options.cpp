/*
 * Turns the command line into a RunOptions and holds the help text that goes with it. parseOptions
 * walks the arguments once from left to right and writes each one it knows straight into `out`.
 * The first bad argument fills `error` and ends the walk with false, so `out` may then be half
 * filled. Numeric values are checked for stray characters and for range before they are stored.
 * The one rule that joins two options waits until the walk is over.
 */
#include "desktop/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/testing/script.h"

namespace {
// The limit also fits a long of 32 bits, whose largest value is 2,147,483,647.
constexpr long kMaxMonkeyEvents = 1'000'000'000;  // a few days of soak; more is a typo
}  // namespace

// A string literal, so the caller must not free it. It is written by hand and nothing ties it to
// parseOptions: an option added or changed there has to be changed here too.
const char* usageText() {
    return "usage: twins [options]\n"
           "  --size WxH         the game's screen size in pixels, fixed for the run (default: headless\n"
           "                     1024x768; a window the larger of 1280x720 and 1024x768 that fits)\n"
           "  --headless         no window: a software surface, nothing shown\n"
           "  --fullscreen       start fullscreen (F11 or Alt+Enter switches in the window)\n"
           "  --verbose          log every touch and key as well\n"
           "  --seed N           seed the random source for a repeatable run\n"
           "  --script FILE      play a script (one command a line; exits when it ends)\n"
           "  --journal FILE     write the run's events as JSON lines\n"
           "  --screenshot FILE  save the screen as PNG when the run ends\n"
           "  --seconds N        stop after N seconds of game time (headless default 2)\n"
           "  --demo             show the engine's test scene instead of the game\n"
           "  --offline          the host reports no connectivity (rewarded videos need it)\n"
           "  --platform-demo    show the skeletons, particles and sound test scene\n"
           "  --mute             no sound, even in a window\n"
           "  --open-urls        open the web addresses the game asks for (else only logged)\n"
           "  --monkey N         play N seeded random events headless and check the game (--seed S)\n"
           "  --broken-assets    with --monkey: each launch breaks some assets (empty, cut short, garbage)\n"
           "Script commands: wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S |\n"
           "  back | screenshot FILE | host CALLBACK [ARG...] | online | offline | globals\n"
           "  (points in the 1024x768 design space, y up; # starts a comment)\n"
           "In the window: the mouse is one finger and its wheel scrolls lists; Escape or Backspace is the\n"
           "  back key (Escape also closes an open exit or quit page); F11 or Alt+Enter fullscreen; Ctrl+Q quits.\n";
}

// argv[0] is the program's name, so the walk starts at 1. An option given twice keeps its last
// value. --help only sets its flag and the walk goes on, so a bad argument after it still fails
// the whole parse.
bool parseOptions(int argc, char** argv, RunOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value of the current option. It moves the loop's own `i`
        // forward, so the value is not read again as an option. Whatever comes next is taken, even
        // if it starts with dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--platform-demo") {
            out.platformDemo = true;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--open-urls") {
            out.openUrls = true;
        } else if (a == "--broken-assets") {
            out.brokenAssets = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            // Catches anything after the height. "800x600" fills two fields and passes, "800x600p"
            // fills three and "800" only one, so both of those are refused.
            char extra = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                error = "--size wants WxH in pixels, got " + v;
                return false;
            }
            out.size = {float(w), float(h)};
            out.sizeGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            // strtoull sets errno on failure but does not clear it on success, so an old ERANGE
            // would make a good number look too large.
            errno = 0;
            unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            // strtoull takes "-1" as the largest number and saturates silently past it.
            if (v.empty() || *end || v[0] == '-' || errno == ERANGE) {
                error = "--seed wants a whole number from 0 to 18446744073709551615, got " + v;
                return false;
            }
            out.seed = s;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            float s = std::strtof(v.c_str(), &end);
            // An empty string leaves `end` on its terminator, so it needs its own test. strtof
            // also reads "nan" and "inf"; NaN answers false to both range comparisons, so only
            // isfinite stops it. Negative times are refused because a negative `seconds` means
            // that no limit was given.
            if (v.empty() || *end || !std::isfinite(s) || s < 0 || s > eng::kMaxScriptSeconds) {
                error =
                    "--seconds wants a time from 0 to " + std::to_string(long(eng::kMaxScriptSeconds)) + ", got " + v;
                return false;
            }
            out.seconds = s;
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(v.c_str(), &end, 10);
            // Zero is refused rather than stored, since 0 in `monkey` stands for no monkey run at
            // all.
            if (v.empty() || *end || n <= 0 || errno == ERANGE || n > kMaxMonkeyEvents) {
                error =
                    "--monkey wants a number of events from 1 to " + std::to_string(kMaxMonkeyEvents) + ", got " + v;
                return false;
            }
            out.monkey = n;
        } else if (a == "--script") {
            // File names go into `out` as they are; nothing here looks at whether the file can be
            // opened.
            if (!value(out.script)) return false;
        } else if (a == "--journal") {
            if (!value(out.journal)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Checked after the loop so that the order is free: "--broken-assets --monkey 50" passes just
    // as the reverse does.
    if (out.brokenAssets && out.monkey <= 0) {
        error = "--broken-assets goes with --monkey N";
        return false;
    }
    return true;
}
