/*
 * Runs the option parser on fixed argument lists and checks what comes back: the exact message of
 * a refusal, or the fields of an accepted line. Those lists go through a small wrapper that
 * empties the error text first, and they hold options and values only, with no program name in
 * front. The help text is held against a full literal. The parser's option table is then looked up
 * in the Markdown docs, so an option added to that table fails here until README.md or a page in
 * docs names it.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using app::CommandLine;

// Clearing first keeps a message left by an earlier call from passing for this one's, which
// matters where a test reuses one string. An empty result means the arguments were refused.
std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error) {
    error.clear();
    return CommandLine::Parse(args, error);
}

TEST(CommandLineOptions, EveryRefusalSaysWhyInItsOwnWords) {
    struct Case {
        std::vector<std::string> args;
        // The whole message, bad value included, so a change of wording in the parser has to be
        // made here too.
        std::string error;
    };
    // Many rows sit just past a limit or aim at one conversion trap. 4294967297 is 2^32 + 1, which
    // cut to 32 bits would be 1 and pass as a race count, so the range has to be checked before
    // narrowing. "nan" fails every ordered comparison, so a test for "too small or too large"
    // alone would let it in; 1e40 overflows a float. The byte \xff never occurs in UTF-8, and \xc3
    // opens a two-byte character that is cut off. A hex escape swallows all hex digits after it,
    // so take care with the letter that follows one.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"-x"}, "unknown option '-x' (see --help)"},
        {{"--headless", "--summary", "--until-results", "--autoplay", "--bogus"},
         "unknown option '--bogus' (see --help)"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--seed", "3", "--frames"}, "option --frames needs a value"},
        {{"--seed", "x"}, "--seed needs a whole number >= 0, got 'x'"},
        {{"--seed", "-1"}, "--seed needs a whole number >= 0, got '-1'"},
        {{"--seed", "1.5"}, "--seed needs a whole number >= 0, got '1.5'"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs seconds in (0, 1], got '0'"},
        {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds in (0, 1], got 'nan'"},
        {{"--fixed-dt", "1e40"}, "--fixed-dt needs seconds in (0, 1], got '1e40'"},
        {{"--fixed-dt", "1.01"}, "--fixed-dt needs seconds in (0, 1], got '1.01'"},
        {{"--frames", "ten"}, "--frames needs a whole number >= 0, got 'ten'"},
        {{"--frames", "-1"}, "--frames needs a whole number >= 0, got '-1'"},
        {{"--scene", ""}, "--scene needs a scene name of printable UTF-8 text, got ''"},
        {{"--scene", "Bo\xffot"}, "--scene needs a scene name of printable UTF-8 text, got 'Bo\xffot'"},
        {{"--scene", "Boot\n"}, "--scene needs a scene name of printable UTF-8 text, got 'Boot\n'"},
        {{"--level", ""}, "--level needs a level's file name without .json or any path, got '': it is empty"},
        {{"--level", "  "}, "--level needs a level's file name without .json or any path, got '  ': it is blank"},
        {{"--level", " Gauntlet"},
         "--level needs a level's file name without .json or any path, got ' Gauntlet': it begins or ends with a "
         "space"},
        {{"--level", std::string(129, 'a')},
         "--level needs a level's file name without .json or any path, got '" + std::string(129, 'a') +
             "': it has 129 bytes, over the 128 a level's name may have"},
        {{"--level", "Lev\xc3"},
         "--level needs a level's file name without .json or any path, got 'Lev\xc3': it is not valid UTF-8"},
        {{"--level", "a/b"},
         "--level needs a level's file name without .json or any path, got 'a/b': it holds a folder separator; a "
         "level's name is a file name of its own"},
        {{"--level", ".."},
         "--level needs a level's file name without .json or any path, got '..': it names a folder, not a level"},
        {{"--edit", "a\\b"},
         "--edit needs a level's file name without .json or any path, got 'a\\b': it holds a folder separator; a "
         "level's name is a file name of its own"},
        {{"--edit", "."},
         "--edit needs a level's file name without .json or any path, got '.': it names a folder, not a level"},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--touches"}, "option --touches needs a value"},
        {{"--record"}, "option --record needs a value"},
        {{"--safe-area"}, "option --safe-area needs a value"},
        {{"--size", "15x100"}, "--size needs WIDTHxHEIGHT in pixels, 16 to 8192 each, got '15x100'"},
        {{"--size", "100x8193"}, "--size needs WIDTHxHEIGHT in pixels, 16 to 8192 each, got '100x8193'"},
        {{"--size", "100"}, "--size needs WIDTHxHEIGHT in pixels, 16 to 8192 each, got '100'"},
        {{"--quality", "6"}, "--quality needs a level 0..5, got '6'"},
        {{"--quality", "-1"}, "--quality needs a level 0..5, got '-1'"},
        {{"--bench-opponents", "-1"}, "--bench-opponents needs a count from 0 to 100000, got '-1'"},
        {{"--bench-opponents", "100001"}, "--bench-opponents needs a count from 0 to 100000, got '100001'"},
        {{"--races", "0"}, "--races needs a count from 1 to 100000, got '0'"},
        {{"--races", "100001"}, "--races needs a count from 1 to 100000, got '100001'"},
        {{"--races", "4294967297"}, "--races needs a count from 1 to 100000, got '4294967297'"},
        {{"--races", "2"}, "--races needs --until-results (it counts races to their results)"},
        {{"--frame-times"}, "--frame-times needs --summary (its figures are part of the summary)"},
        {{"--screenshot", "abc"}, "--screenshot needs FRAME:PATH.png, got 'abc'"},
        {{"--screenshot", "5:"}, "--screenshot needs FRAME:PATH.png, got '5:'"},
        {{"--screenshot", "-1:x.png"}, "--screenshot needs FRAME:PATH.png, got '-1:x.png'"},
        {{"--edit", "a", "--level", "b"}, "--edit opens the editor; it cannot be combined with --level or --scene"},
        {{"--scene", "Boot", "--edit", "a"}, "--edit opens the editor; it cannot be combined with --level or --scene"},
    };
    // The expectations are non-fatal, so one wrong row does not hide the rest. Rows are labelled
    // by their first argument, which is why none may have an empty list; rows for the same option
    // share a label and are told apart by the message.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineOptions, EveryOptionSetsWhatItNames) {
    std::string error;
    // Several values lie on the edge of what is allowed, the other side of the refusals above:
    // 100000 races, 0 opponents, a 16x8192 size and quality 5. --level and --edit are left out
    // because --edit is refused beside --scene.
    auto cl = Parse({"--headless",
                     "--seed",
                     "7",
                     "--fixed-dt",
                     "0.5",
                     "--frames",
                     "12",
                     "--scene",
                     "Boot",
                     "--data-dir",
                     "/tmp/d",
                     "--summary",
                     "--frame-times",
                     "--screenshot",
                     "3:a.png",
                     "--screenshot",
                     "0:b:c.png",
                     "--touches",
                     "t.txt",
                     "--record",
                     "r.txt",
                     "--autoplay",
                     "--until-results",
                     "--races",
                     "100000",
                     "--bench-opponents",
                     "0",
                     "--safe-area",
                     "0,10,500,900",
                     "--size",
                     "16x8192",
                     "--quality",
                     "5",
                     "-h"},
                    error);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->seed, 7u);
    // 0.5 has an exact binary form, so plain equality is enough; a value such as 0.1 would depend
    // on how it was rounded.
    EXPECT_EQ(cl->fixedDt, 0.5f);
    EXPECT_EQ(cl->frames, 12);
    EXPECT_EQ(cl->scene, "Boot");
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_TRUE(cl->summary);
    EXPECT_TRUE(cl->frameTimes);
    // The count is fatal because both entries are indexed next. A repeated --screenshot appends in
    // the order given instead of replacing the earlier one.
    ASSERT_EQ(cl->screenshots.size(), 2u);
    EXPECT_EQ(cl->screenshots[0].frame, 3);
    EXPECT_EQ(cl->screenshots[0].path, "a.png");
    // "0:b:c.png" splits at its first colon: frame 0, then "b:c.png" with the second colon kept in
    // the path. Frame 0 is a valid frame, not a sign of a missing number.
    EXPECT_EQ(cl->screenshots[1].frame, 0);
    EXPECT_EQ(cl->screenshots[1].path, "b:c.png");
    EXPECT_EQ(cl->touches, "t.txt");
    EXPECT_EQ(cl->record, "r.txt");
    EXPECT_TRUE(cl->autoplay);
    EXPECT_TRUE(cl->untilResults);
    EXPECT_EQ(cl->races, 100000);
    EXPECT_EQ(cl->benchOpponents, 0);
    EXPECT_EQ(cl->safeArea, "0,10,500,900");
    EXPECT_EQ(cl->size, std::make_pair(16, 8192));
    EXPECT_EQ(cl->quality, 5);
    // Set by the short form -h. Asking for help does not discard the other options on the line.
    EXPECT_TRUE(cl->help);
    EXPECT_FALSE(cl->level);
    EXPECT_FALSE(cl->edit);

    // The editor opens landscape unless a size is given; a level is raced as named.
    auto edit = Parse({"--edit", "Mine"}, error);
    ASSERT_TRUE(edit) << error;
    EXPECT_EQ(edit->edit, "Mine");
    // No --size was passed, so the parser itself fills this in for --edit.
    EXPECT_EQ(edit->size, std::make_pair(1280, 720));
    auto level = Parse({"--level", "level_3", "--help"}, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->level, "level_3");
    EXPECT_TRUE(level->help);
    // Without --edit the size stays empty: the 540x960 named in the help text is not put into the
    // parsed result, so a reader of this field has to handle its absence.
    EXPECT_FALSE(level->size);
}

TEST(CommandLineOptions, HelpListsEveryOptionWithItsArgumentInOneColumn) {
    // Spacing counts as well: descriptions, and the continuation line of --until-results, start
    // after 25 characters. For example, "  --bench-opponents N" takes 21 and is padded with 4
    // spaces.
    EXPECT_EQ(CommandLine::Usage(),
              "usage: boomrush [options]\n"
              "  --headless             run without a window\n"
              "  --seed N               seed of the random source\n"
              "  --fixed-dt SECONDS     fixed frame time (headless default 1/60)\n"
              "  --frames N             stop after N frames\n"
              "  --scene NAME           start in this scene (from content/scenes; default Startup, the campaign Boot)\n"
              "  --level NAME           build and race a level (DATA/levels, then content/levels)\n"
              "  --edit NAME            lay out a level in the editor (a new name starts an empty one)\n"
              "  --data-dir DIR         where stored data lives\n"
              "  --summary              print a JSON summary on standard output at exit\n"
              "  --frame-times          with --summary: frameTimes {median, p99, max}, ms of real time a frame\n"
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
              "  --help                 this text\n");
}

/// Whether `text` names `option` as a word of its own ("--level" is not named by "--levels").
bool Names(const std::string& text, const std::string& option) {
    // A rejected match does not end the search, since a proper one may come later; it resumes one
    // character on. In "see --levels and --level-x", "--level" is found at 4, followed by 's', and
    // at 17, followed by '-', so both are rejected and the answer is false.
    for (size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
        size_t end = at + option.size();
        // The start of the text counts as a boundary. The cast is needed because isalnum is
        // undefined for negative values, which bytes of non-ASCII text in the docs can be where
        // char is signed.
        bool before = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-');
        bool after = end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-');
        if (before && after) return true;
    }
    return false;
}

TEST(CommandLineOptions, TheDocsNameEveryOption) {
    namespace fs = std::filesystem;
    // The macro must not end in a slash: parent_path would then only strip the slash and stay in
    // the tests folder.
    const fs::path root = fs::path(BOOMRUSH_TESTS_DIR).parent_path();
    std::vector<fs::path> files = {root / "README.md"};
    // Only files directly in docs are read, not those in its subfolders. A missing docs folder
    // makes the iterator throw, which fails the test.
    for (const auto& e : fs::directory_iterator(root / "docs"))
        if (e.is_regular_file() && e.path().extension() == ".md") files.push_back(e.path());
    std::string docs;
    for (const auto& f : files) {
        std::ifstream in(f);
        ASSERT_TRUE(in) << f;
        std::stringstream s;
        s << in.rdbuf();
        // The newline keeps the last word of one file from joining the first word of the next,
        // which would hide an option name standing there.
        docs += s.str() + "\n";
    }
    // README.md is in the list from the start, so this requires at least one page from docs.
    ASSERT_GT(files.size(), 1u);
    // A longer word that starts with the name does not count.
    ASSERT_FALSE(Names("see --levels and --level-x", "--level"));
    // The matcher is tried on both answers first, because one that accepted everything would make
    // the loop below meaningless.
    ASSERT_TRUE(Names("`--level NAME`", "--level"));
    // With an empty table the loop would pass without checking anything.
    ASSERT_FALSE(CommandLine::Options().empty());
    for (const auto& o : CommandLine::Options())
        EXPECT_TRUE(Names(docs, std::string(o.name))) << o.name << " is named in neither README.md nor docs/*.md";
}

} // namespace
