#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

/// A screenshot request: write frame `frame` to `path` (PNG).
struct ScreenshotRequest {
    long long frame = 0;
    std::string path;
};

/// The boomrush binary's options.
struct CommandLine {
    bool headless = false;
    bool help = false;
    bool summary = false;
    /// With --summary: the real time each frame took (median, p99, max).
    bool frameTimes = false;
    std::optional<unsigned long long> seed;
    std::optional<float> fixedDt;
    std::optional<long long> frames;
    std::optional<std::string> scene;
    /// A level definition's file name without ".json": built and raced instead of a scene.
    std::optional<std::string> level;
    /// A level's file name without ".json", opened in the level editor (found as --level finds it).
    std::optional<std::string> edit;
    std::optional<std::string> dataDir;
    std::optional<std::string> touches;
    std::optional<std::string> record;
    std::optional<std::string> safeArea;
    /// --size WxH: the window's (or the headless picture's) size in pixels; portrait 540 x 960 without it.
    std::optional<std::pair<int, int>> size;
    std::vector<ScreenshotRequest> screenshots;
    bool untilResults = false;
    bool autoplay = false;
    std::optional<int> quality;
    std::optional<int> benchOpponents;
    /// With --until-results: how many races to run to their results (the bot goes on through the menu).
    std::optional<int> races;

    /// One option, declared once: the parser, its refusals and --help all read it.
    struct Option {
        std::string_view name;
        /// Another spelling the parser accepts (not shown in --help), or empty.
        std::string_view alias;
        /// What the option takes, as --help shows it ("N", "FILE"); empty for a switch, which takes nothing.
        std::string_view argument;
        /// The help text; each '\n' goes on under the first line.
        std::string_view help;
        /// What a refused value lacks: the error reads "NAME needs NEEDS, got 'VALUE'".
        std::string_view needs;
        /// False where only an empty value is refused: there is no value to show, so the error ends at NEEDS.
        bool showsRefused = true;
        /// Applies the option with its argument (empty for a switch); false when the value is refused.
        bool (*apply)(CommandLine& cl, const std::string& value) = nullptr;
        /// Why a refused value is refused, appended to the error as ": WHY"; null where NEEDS says it all.
        std::string (*why)(const std::string& value) = nullptr;
    };
    /// Every option, in the order --help lists them.
    static std::span<const Option> Options();

    /// Parses argv; on failure returns nothing and sets `error` to a one-line message.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

} // namespace app
