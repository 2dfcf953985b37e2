/*
 * Runs the game as a separate command with bad options, touch files or scene names and expects a
 * failure reported in one line. Each test goes through a table of inputs, calls RunBoomrush and
 * hands the result to ExpectOneLineFailure with a label for the case. A Scratch supplies the data
 * directory, so the input under test is the part that is wrong.
 */
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using bot_e2e::ExpectOneLineFailure;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;

namespace {

// Covers values that are not numbers, out of range or not finite, as well as missing values, an
// unexpected extra word and an unknown option.
TEST(BadInput, EveryBadOptionValueIsOneLineAndAFailure) {
    Scratch s;
    const std::vector<std::vector<std::string>> cases = {
        {"--bench-opponents", "many"},
        {"--bench-opponents", "-3"},
        {"--bench-opponents", "100001"},
        {"--races", "0"},
        {"--races", "two"},
        {"--races"},
        {"--seed", "-1"},
        {"--seed", "99999999999999999999999"},
        {"--fixed-dt", "-0.1"},
        {"--fixed-dt", "2"},
        {"--fixed-dt", "inf"},
        {"--quality", "-1"},
        {"--screenshot", "x:a.png"},
        {"--screenshot", ":a.png"},
        {"--touches"},
        {"--record"},
        {"--data-dir", ""},
        {"--autoplay", "extra"},
        {"-x"},
    };
    for (const auto& args : cases) {
        // Valid arguments come first, and the two-frame limit keeps a run short should a bad value
        // be accepted.
        std::vector<std::string> all = {"--headless", "--frames", "2", "--data-dir", s.dir()};
        // The case goes last so that an option with its value missing, such as "--races", has no
        // following argument that could be taken for it.
        all.insert(all.end(), args.begin(), args.end());
        std::string what;
        for (const auto& a : args)
            what += a + " ";
        ExpectOneLineFailure(RunBoomrush(all), what);
    }
}

// The areas have too few or too many numbers, a negative number, letters, or nothing but zeros.
TEST(BadInput, ABadSafeAreaIsOneLineAndAFailure) {
    Scratch s;
    for (std::string area : {"1,2,3", "0,0,-5,10", "a,b,c,d", "0,0,100,100,5", "0,0,0,0"})
        ExpectOneLineFailure(RunBoomrush({"--headless", "--frames", "2", "--data-dir", s.dir(), "--safe-area", area}),
                             "--safe-area " + area);
}

TEST(BadInput, MalformedTouchFilesAreOneLineNamingTheLine) {
    Scratch s;
    // The fields are the label for a failed check, the file's content and the text that the error
    // must contain.
    struct Case {
        const char* what;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"frames out of order", "5 0 10 10 Began\n3 0 10 10 Ended\n", "line 2"},
        {"an unknown phase", "0 0 10 10 Began\n1 0 10 10 Wiggle\n", "line 2"},
        {"an end with no begin", "0 3 10 10 Ended\n", "line 1"},
        {"too few fields", "0 0 10 Began\n", "line 1"},
        {"a negative frame", "-4 0 10 10 Began\n", "line 1"},
        {"a number that is not finite", "0 0 nan 10 Began\n", "line 1"},
        {"binary noise", "\x01\x02\xff\xfe 0 0\n", "line 1"},
        {"a focus that is not 0 or 1", "2 focus 0\n3 focus true\n", "line 2"},
        {"a notification out of order", "4 0 10 10 Began\n2 pause 1\n", "line 2"},
    };
    for (const Case& c : cases) {
        std::string path = s.Path("touches.txt");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game reads it. Binary mode keeps the bytes unchanged, and each case overwrites the
        // file of the one before.
        std::ofstream(path, std::ios::binary) << c.text;
        auto r = RunBoomrush({"--headless", "--frames", "8", "--data-dir", s.dir(), "--touches", path});
        ExpectOneLineFailure(r, c.what);
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.what << ": " << r.err;
    }
}

// Tries an unknown name, a path through the parent directory, an absolute path and a name with a
// backslash; each has to fail as a scene name.
TEST(BadInput, MissingOrUnsafeScenesAreOneLineAndAFailure) {
    Scratch s;
    for (std::string scene : {"NoSuchScene", "../scenes/MainMenu", "/etc/passwd", "Runner\\LevelEditor"}) {
        auto r = RunBoomrush({"--headless", "--frames", "2", "--data-dir", s.dir(), "--scene", scene});
        ExpectOneLineFailure(r, "--scene " + scene);
    }
    // The bot and a run to the results change nothing about that.
    ExpectOneLineFailure(
        RunBoomrush({"--headless", "--autoplay", "--until-results", "--data-dir", s.dir(), "--scene", "Missing"}),
        "--autoplay --scene Missing");
}

} // namespace
