/*
 * Turns the program's arguments into a CommandLine, driven by one table that also yields the help
 * text. Each table row pairs an option's name and wording with a small handler that checks the
 * value's text and stores it in one field. Parse finds the row, takes the next argument as the
 * value when the row names one, and runs the handler. Handlers only report success or failure, and
 * the error text is put together in Parse from the row. Rules that tie several options together
 * are checked once the whole list has been read.
 */
#include "app/CommandLine.h"

#include "engine/core/SafeText.h"
#include "game/Runner/LevelName.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace app {

namespace {
// The whole string must be the number: "12abc" stops at 'a' and is refused, and so is a value too
// large for long long, which strtoll reports through errno. That is why errno is cleared first.
// `out` is written only on success.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
// Works like ParseInt, with one more check: strtof reads "nan" and "inf" without an error, so
// isfinite has to turn them away.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
/// Valid UTF-8 without control characters: a name that prints as itself.
bool IsPrintableName(const std::string& s) {
    // Text that the UTF-8 helper would change is refused here instead of being stored in a changed
    // form.
    if (engine::SafeText::Utf8(s) != s) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}
std::string LevelNameProblem(const std::string& v) { return RizevOderer::Runner::LevelName::Problem(v); }
// The field is a template argument, so each option gets a plain function of its own that the table
// can point to. The value is ignored; Parse passes an empty string for options without an
// argument.
template <auto Member> bool Switch(CommandLine& cl, const std::string&) {
    cl.*Member = true;
    return true;
}
// Takes any value, even an empty one, and never fails, so the rows using it carry no `needs` text.
template <auto Member> bool Text(CommandLine& cl, const std::string& v) {
    cl.*Member = v;
    return true;
}
template <auto Member> bool NonEmpty(CommandLine& cl, const std::string& v) {
    if (v.empty()) return false;
    cl.*Member = v;
    return true;
}
template <auto Member> bool SceneName(CommandLine& cl, const std::string& v) {
    if (v.empty() || !IsPrintableName(v)) return false;
    cl.*Member = v;
    return true;
}
// The game's one rule for level names, which is also the editor's.
template <auto Member> bool LevelName(CommandLine& cl, const std::string& v) {
    // IsValid alone decides; LevelNameProblem is asked for the reason only after a refusal.
    if (!RizevOderer::Runner::LevelName::IsValid(v)) return false;
    cl.*Member = v;
    return true;
}
/// A whole number in [Lo, Hi].
template <auto Member, long long Lo, long long Hi> bool Count(CommandLine& cl, const std::string& v) {
    long long n;
    // n has no value until ParseInt succeeds, so the range tests must come after it. They run on
    // the long long, before the cast narrows it, so Lo and Hi must fit the field's own type.
    if (!ParseInt(v, n) || n < Lo || n > Hi) return false;
    using T = typename std::remove_reference_t<decltype(cl.*Member)>::value_type;
    cl.*Member = static_cast<T>(n);
    return true;
}
bool FixedDt(CommandLine& cl, const std::string& v) {
    float f;
    // Zero is refused and 1 is accepted.
    if (!ParseFloat(v, f) || f <= 0.0f || f > 1.0f) return false;
    cl.fixedDt = f;
    return true;
}
bool Screenshot(CommandLine& cl, const std::string& v) {
    // Splits at the first colon, so a path may hold more of them: "120:C:/a.png" is frame 120 and
    // path "C:/a.png".
    size_t colon = v.find(':');
    long long f;
    if (colon == std::string::npos || !ParseInt(v.substr(0, colon), f) || f < 0 || colon + 1 >= v.size()) return false;
    // Adds to the list, so repeating the option keeps every request, where a repeated single-value
    // option keeps the last.
    cl.screenshots.push_back({f, v.substr(colon + 1)});
    return true;
}
bool Size(CommandLine& cl, const std::string& v) {
    size_t x = v.find('x');
    long long w, h;
    // "540x960" gives 540 and 960. A missing side fails as an empty number, and a second 'x' fails
    // as trailing text. The upper bound also makes the casts to int lossless.
    if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 || h < 16 ||
        w > 8192 || h > 8192)
        return false;
    cl.size = std::make_pair(static_cast<int>(w), static_cast<int>(h));
    return true;
}

// As Count's upper bound this leaves only the lower limit in force.
constexpr long long k_Any = std::numeric_limits<long long>::max();
constexpr const char* k_LevelFile = "a level's file name without .json or any path";

using C = CommandLine;
using Option = CommandLine::Option;

// The help's first column: two spaces, the name and its argument, padded to this width.
constexpr std::size_t k_HelpColumn = 25;

// In the order --help lists them.
const Option k_Options[] = {
    {.name = "--headless", .help = "run without a window", .apply = Switch<&C::headless>},
    {.name = "--seed",
     .argument = "N",
     .help = "seed of the random source",
     .needs = "a whole number >= 0",
     .apply = Count<&C::seed, 0, k_Any>},
    {.name = "--fixed-dt",
     .argument = "SECONDS",
     .help = "fixed frame time (headless default 1/60)",
     .needs = "seconds in (0, 1]",
     .apply = FixedDt},
    {.name = "--frames",
     .argument = "N",
     .help = "stop after N frames",
     .needs = "a whole number >= 0",
     .apply = Count<&C::frames, 0, k_Any>},
    {.name = "--scene",
     .argument = "NAME",
     .help = "start in this scene (from content/scenes; default Startup, the campaign Boot)",
     .needs = "a scene name of printable UTF-8 text",
     .apply = SceneName<&C::scene>},
    {.name = "--level",
     .argument = "NAME",
     .help = "build and race a level (DATA/levels, then content/levels)",
     .needs = k_LevelFile,
     .apply = LevelName<&C::level>,
     .why = LevelNameProblem},
    {.name = "--edit",
     .argument = "NAME",
     .help = "lay out a level in the editor (a new name starts an empty one)",
     .needs = k_LevelFile,
     .apply = LevelName<&C::edit>,
     .why = LevelNameProblem},
    {.name = "--data-dir",
     .argument = "DIR",
     .help = "where stored data lives",
     .needs = "a directory",
     .showsRefused = false,
     .apply = NonEmpty<&C::dataDir>},
    {.name = "--summary", .help = "print a JSON summary on standard output at exit", .apply = Switch<&C::summary>},
    {.name = "--frame-times",
     .help = "with --summary: frameTimes {median, p99, max}, ms of real time a frame",
     .apply = Switch<&C::frameTimes>},
    {.name = "--screenshot",
     .argument = "F:PATH",
     .help = "write frame F as a PNG (several allowed)",
     .needs = "FRAME:PATH.png",
     .apply = Screenshot},
    {.name = "--touches",
     .argument = "FILE",
     .help = "scripted touches: lines 'frame id x y phase'",
     .apply = Text<&C::touches>},
    {.name = "--record",
     .argument = "FILE",
     .help = "write every touch of the run in the --touches format",
     .apply = Text<&C::record>},
    {.name = "--autoplay", .help = "a bot plays through the touch path", .apply = Switch<&C::autoplay>},
    {.name = "--until-results",
     .help = "stop one second after the results table shows; exit status 3\n"
             "when the frame cap (--frames, or 18000 a race) comes first",
     .apply = Switch<&C::untilResults>},
    {.name = "--races",
     .argument = "N",
     .help = "with --until-results: after the Nth race's results",
     .needs = "a count from 1 to 100000",
     .apply = Count<&C::races, 1, 100000>},
    {.name = "--bench-opponents",
     .argument = "N",
     .help = "benchmarks only: N opponents instead of the level's field",
     .needs = "a count from 0 to 100000",
     .apply = Count<&C::benchOpponents, 0, 100000>},
    {.name = "--safe-area",
     .argument = "x,y,w,h",
     .help = "usable screen rectangle in pixels",
     .apply = Text<&C::safeArea>},
    {.name = "--size",
     .argument = "WxH",
     .help = "window or picture size in pixels (default 540x960)",
     .needs = "WIDTHxHEIGHT in pixels, 16 to 8192 each",
     .apply = Size},
    {.name = "--quality",
     .argument = "N",
     .help = "graphics quality level 0..5",
     .needs = "a level 0..5",
     .apply = Count<&C::quality, 0, 5>},
    {.name = "--help", .alias = "-h", .help = "this text", .apply = Switch<&C::help>},
};

const Option* FindOption(const std::string& a) {
    // Names must match exactly, so "--seed=5" is unknown. The alias is compared only when there is
    // one; otherwise an empty argument would match the first row without an alias.
    for (const Option& o : k_Options)
        if (a == o.name || (!o.alias.empty() && a == o.alias)) return &o;
    return nullptr;
}
} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const CommandLine::Option> CommandLine::Options() { return k_Options; }

std::string CommandLine::Usage() {
    std::string out = "usage: boomrush [options]\n";
    for (const Option& o : k_Options) {
        std::string lead = "  ";
        lead.append(o.name);
        if (!o.argument.empty()) lead.append(" ").append(o.argument);
        // Pads to the help column but always leaves at least one space: "  --seed N" grows from 10
        // to 25 characters, while a lead of 30 would become 31.
        lead.resize(std::max(lead.size() + 1, k_HelpColumn), ' ');
        std::string_view help = o.help;
        // Each pass prints the help up to a line break and then blanks the lead, so continuation
        // lines align under the first. The text after the last break is printed below the loop.
        for (size_t nl; (nl = help.find('\n')) != std::string_view::npos; help.remove_prefix(nl + 1)) {
            out.append(lead).append(help.substr(0, nl)).append("\n");
            lead.assign(k_HelpColumn, ' ');
        }
        out.append(lead).append(help).append("\n");
    }
    return out;
}

// Stops at the first problem, returning nullopt with `error` set; on success `error` is left
// untouched.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* o = FindOption(a);
        if (!o) {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
        std::string v;
        if (!o->argument.empty()) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even if it starts with a dash: "--seed -1"
            // reaches Count and is refused there by the range check.
            v = args[++i];
        }
        if (!o->apply(cl, v)) {
            error.assign(o->name).append(" needs ").append(o->needs);
            // A row can keep the refused value out of the message, as --data-dir does.
            if (o->showsRefused) error += ", got '" + v + "'";
            if (o->why) error += ": " + o->why(v);
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order in which the options were given makes no difference.
    if (cl.edit && (cl.level || cl.scene)) {
        error = "--edit opens the editor; it cannot be combined with --level or --scene";
        return std::nullopt;
    }
    // It counts races to their results; without a wait for results there is nothing to count.
    if (cl.races && !cl.untilResults) {
        error = "--races needs --until-results (it counts races to their results)";
        return std::nullopt;
    }
    // Its figures go into the summary; without one they would be measured for nobody.
    if (cl.frameTimes && !cl.summary) {
        error = "--frame-times needs --summary (its figures are part of the summary)";
        return std::nullopt;
    }
    // The editor's panel sits beside the track: a landscape window unless a size is given.
    if (cl.edit && !cl.size) cl.size = std::make_pair(1280, 720);
    return cl;
}

} // namespace app
