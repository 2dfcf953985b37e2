/*
 * Turns the program's arguments into a filled CommandLine, or into one error message and no
 * result. A single pass matches each option by name, takes the argument after it where a value is
 * needed, and stores that value once it has met the option's checks. The first bad option or value
 * ends the parse. Rules that span several options are tested after the pass, so the order of the
 * arguments does not matter to them.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {
bool ParseInt(const std::string& s, long long& out) {
    // Without this test an empty string would pass as 0: strtoll converts nothing and leaves end
    // on the terminator.
    if (s.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // look like a failure here.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The whole text must be a number: "12a" stops at 'a' and is refused. `out` is written only on
    // success, so callers must test the result before reading it.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof accepts "inf" and "nan" without an error. A NaN would also slip through the range
    // test of --fixed-dt, where both comparisons are false for it.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
/// A file name of its own: no folders, no way out of the levels folder, nothing unprintable.
bool IsLevelName(const std::string& s) {
    if (s.empty() || s == "." || s == ".." || s.size() > 128) return false;
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative, count
    // as below 0x20 and be refused.
    for (char c : s)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}
} // namespace

// Parse does not read this text, so a new option has to be added in both places.
std::string CommandLine::Usage() {
    return "usage: boomrush [options]\n"
           "  --headless             run without a window\n"
           "  --seed N               seed of the random source\n"
           "  --fixed-dt SECONDS     fixed frame time (headless default 1/60)\n"
           "  --frames N             stop after N frames\n"
           "  --scene NAME           start in this scene (from content/scenes; default Startup)\n"
           "  --level NAME           build and race a level (DATA/levels, then content/levels)\n"
           "  --edit NAME            lay out a level in the editor (a new name starts an empty one)\n"
           "  --data-dir DIR         where stored data lives\n"
           "  --summary              print a JSON summary on standard output at exit\n"
           "  --screenshot F:PATH    write frame F as a PNG (several allowed)\n"
           "  --touches FILE         scripted touches: lines 'frame id x y phase'\n"
           "  --record FILE          write every touch of the run in the --touches format\n"
           "  --autoplay             a bot plays through the touch path\n"
           "  --until-results        stop one second after the results table shows; exit status 3\n"
           "                         when the frame cap (--frames, or 18000 a race) comes first\n"
           "  --races N              with --until-results: after the Nth race's results\n"
           "  --bench-opponents N    benchmarks only: N opponents instead of the level's field\n"
           "  --safe-area x,y,w,h    usable screen rectangle in pixels\n"
           "  --size WxH             window or picture size in pixels (default 540x960)\n"
           "  --quality N            graphics quality level 0..5\n"
           "  --help                 this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option. The next argument is
        // taken as it stands, even when it starts with dashes: "--seed --headless" fails on the
        // number "--headless".
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            cl.headless = true;
        else if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--summary")
            cl.summary = true;
        else if (a == "--until-results")
            cl.untilResults = true;
        else if (a == "--autoplay")
            cl.autoplay = true;
        else if (a == "--seed") {
            long long n;
            if (!value(v)) return std::nullopt;
            // Parsed as signed, so the largest seed is 9223372036854775807; a larger one overflows
            // in ParseInt and is refused.
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed needs a whole number >= 0, got '" + v + "'";
                return std::nullopt;
            }
            cl.seed = static_cast<unsigned long long>(n);
        } else if (a == "--fixed-dt") {
            float f;
            if (!value(v)) return std::nullopt;
            if (!ParseFloat(v, f) || f <= 0.0f || f > 1.0f) {
                error = "--fixed-dt needs seconds in (0, 1], got '" + v + "'";
                return std::nullopt;
            }
            cl.fixedDt = f;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return std::nullopt;
            // GameApp::Run uses a negative count for "no limit", so none may come from here. 0 is
            // allowed and runs no frame.
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames needs a whole number >= 0, got '" + v + "'";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
            cl.scene = v;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            // GameApp::StartLevel joins this name and ".json" to the levels folders, so it must
            // not hold a path.
            if (!IsLevelName(v)) {
                error = "--level needs a level's file name without .json or any path, got '" + v + "'";
                return std::nullopt;
            }
            cl.level = v;
        } else if (a == "--edit") {
            if (!value(v)) return std::nullopt;
            if (!IsLevelName(v)) {
                error = "--edit needs a level's file name without .json or any path, got '" + v + "'";
                return std::nullopt;
            }
            cl.edit = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir needs a directory";
                return std::nullopt;
            }
            cl.dataDir = v;
        } else if (a == "--touches") {
            if (!value(v)) return std::nullopt;
            cl.touches = v;
        } else if (a == "--record") {
            if (!value(v)) return std::nullopt;
            cl.record = v;
        } else if (a == "--safe-area") {
            // Kept as text here; GameApp::SetUpSystems parses it and ends the run when it is
            // malformed.
            if (!value(v)) return std::nullopt;
            cl.safeArea = v;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            long long w, h;
            // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves
            // "960x2", which ParseInt refuses. The tests run left to right, so w and h are
            // compared only once both are set. The upper limit also keeps the casts to int below
            // in range.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, 16 to 8192 each, got '" + v + "'";
                return std::nullopt;
            }
            cl.size = std::make_pair(static_cast<int>(w), static_cast<int>(h));
        } else if (a == "--quality") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0 || n > 5) {
                error = "--quality needs a level 0..5, got '" + v + "'";
                return std::nullopt;
            }
            cl.quality = static_cast<int>(n);
        } else if (a == "--bench-opponents") {
            long long n;
            if (!value(v)) return std::nullopt;
            // 0 is a count of its own: GameApp::LoadStartScene passes -1 when the option is
            // absent.
            if (!ParseInt(v, n) || n < 0 || n > 100000) {
                error = "--bench-opponents needs a count, got '" + v + "'";
                return std::nullopt;
            }
            cl.benchOpponents = static_cast<int>(n);
        } else if (a == "--races") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 1 || n > 100000) {
                error = "--races needs a count of at least 1, got '" + v + "'";
                return std::nullopt;
            }
            cl.races = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            size_t colon = v.find(':');
            long long f;
            // Only the first colon splits, so the path may hold more of them. "120:a.png" gives
            // frame 120 and "a.png"; "120:" has colon 3 and size 4, so 3 + 1 >= 4 refuses the
            // missing path.
            if (colon == std::string::npos || !ParseInt(v.substr(0, colon), f) || f < 0 || colon + 1 >= v.size()) {
                error = "--screenshot needs FRAME:PATH.png, got '" + v + "'";
                return std::nullopt;
            }
            // Requests add up, while repeating an option with a single value replaces the earlier
            // one.
            cl.screenshots.push_back({f, v.substr(colon + 1)});
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (cl.edit && (cl.level || cl.scene)) {
        error = "--edit opens the editor; it cannot be combined with --level or --scene";
        return std::nullopt;
    }
    // The editor's panel sits beside the track: a landscape window unless a size is given.
    if (cl.edit && !cl.size) cl.size = std::make_pair(1280, 720);
    return cl;
}

} // namespace app
