/*
 * Runs the game binary on shipped levels and on levels written by the tests, then checks its JSON
 * summary, exit code, error text or screenshot. LastJson extracts the summary from a run's output,
 * and ExpectFieldOnTheSlab checks the opponents in it, both early in a race and at the results.
 * Outcome reduces a run to its result so that idle and bot play can be compared. The picture test
 * compares two levels that differ only in their objects. Tests and binary share a temporary data
 * folder, so a level file must be written there before the run that loads it.
 */
#include "tests/support/PngImage.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

nlohmann::json LastJson(const std::string& out) {
    // Searches from the end for a brace that opens a line, so log lines before the summary are
    // skipped; indented nested objects do not match. For "log\n{...}" the match is at 3 and
    // parsing starts at 4. With no match the whole output is parsed, which covers a summary that
    // starts at the first character. Text that is not JSON makes parse throw, which fails the
    // test.
    size_t start = out.rfind("\n{");
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1));
}

// The values a shipped level's summary must report. They repeat the level's content by hand, so
// changing a level's size or its placed objects means changing its row below too.
struct LevelCase {
    const char* name;
    float length;
    float width;
    /// Placed objects that join the level manager (the crates do not).
    int spawnables;
};

/// Where each opponent of a built level started and how wide it ran stay on the level: behind its line,
/// on its slab.
void ExpectFieldOnTheSlab(const nlohmann::json& race, float length, float width) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its own checks.
    ASSERT_EQ(race["field"].size(), 29u);
    for (const auto& o : race["field"]) {
        SCOPED_TRACE(o.dump());
        EXPECT_LT(o["start"][1].get<float>(), length) << "starts behind the line";
        EXPECT_LE(std::fabs(o["start"][0].get<float>()), width / 2) << "starts on the slab";
        EXPECT_LE(o["widestX"].get<float>(), width / 2) << "stays on the slab";
        // The widest offset has to include the starting one: a runner that starts at x = -3 must
        // report at least 3.
        EXPECT_GE(o["widestX"].get<float>(), std::fabs(o["start"][0].get<float>()));
    }
}

struct ShippedLevel : ::testing::TestWithParam<LevelCase> {};

// Every shipped level places its objects and its field on the slab, and races to a full results table
// with the bot playing, its field behind the line and on the slab all the way.
TEST_P(ShippedLevel, PlaysToAFullResultsTableWithItsFieldOnTheSlab) {
    const LevelCase& c = GetParam();
    std::string data = testing_support::MakeTempDir("boomrush-level");
    // Three frames are enough to build the level and place the field, so this run checks the
    // layout near the start, before a full race is played with the same seed and time step.
    auto start = RunBoomrush({"--headless", "--seed", "3", "--fixed-dt", "0.02", "--data-dir", data, "--level", c.name,
                              "--frames", "3", "--summary"});
    ASSERT_EQ(start.exitCode, 0) << start.err;
    nlohmann::json first = LastJson(start.out);
    EXPECT_EQ(first["errors"], 0) << start.err;
    const auto& level = first["level"];
    EXPECT_EQ(level["name"], c.name);
    EXPECT_EQ(level["length"], c.length);
    EXPECT_EQ(level["width"], c.width);
    EXPECT_EQ(level["spawnables"], c.spawnables);
    // The slab is centred on x = 0, has its top at y = 0 and reaches 5 units behind the origin and
    // 10 past the level's length. FirstSteps, 150 long and 10 wide, gives [-5, -0.5, -5] to [5, 0,
    // 160]. Parsing the text yields JSON numbers, which compare by value, so the digits to_string
    // prints do not matter.
    EXPECT_EQ(level["terrain"]["min"], nlohmann::json::parse("[" + std::to_string(-c.width / 2) + ", -0.5, -5.0]"));
    EXPECT_EQ(level["terrain"]["max"], nlohmann::json::parse("[" + std::to_string(c.width / 2) + ", 0.0, " +
                                                             std::to_string(c.length + 10) + "]"));
    ExpectFieldOnTheSlab(first["race"], c.length, c.width);

    auto r = RunBoomrush({"--headless", "--seed", "3", "--fixed-dt", "0.02", "--data-dir", data, "--level", c.name,
                          "--autoplay", "--until-results", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json j = LastJson(r.out);
    EXPECT_EQ(j["errors"], 0) << r.err;
    EXPECT_EQ(j["scene"], "m_LevelDefinition");
    const auto& race = j["race"];
    EXPECT_EQ(race["finished"], true);
    EXPECT_EQ(race["opponents"], 29);
    // The 29 opponents plus the player.
    EXPECT_EQ(race["results"].size(), 30u);
    int players = 0;
    for (const auto& row : race["results"])
        if (row["player"] == true) ++players;
    EXPECT_EQ(players, 1);
    ExpectFieldOnTheSlab(race, c.length, c.width);
    fs::remove_all(data);
}

// The last argument names each case after its level. GoogleTest accepts only unique names of
// letters, digits and underscores here, so a new level's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel,
                         ::testing::Values(LevelCase{"FirstSteps", 150, 10, 13}, LevelCase{"CoinTrail", 220, 9, 22},
                                           LevelCase{"SpikeAlley", 260, 9, 19}, LevelCase{"GateRush", 300, 8, 21},
                                           LevelCase{"CrateCove", 330, 8, 19}, LevelCase{"NarrowPass", 400, 6, 30},
                                           LevelCase{"KeyVault", 430, 7, 24}, LevelCase{"TwinSpikes", 460, 6, 22},
                                           LevelCase{"Gauntlet", 500, 5, 39}, LevelCase{"FinalRush", 560, 5, 28}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The five levels the campaign has always had, in its order.
const char* const k_NamedLevels[] = {"FirstSteps", "CoinTrail", "GateRush", "NarrowPass", "Gauntlet"};

std::string Outcome(const std::string& level, int seed, bool bot) {
    // A new data folder for each run, so nothing stored by one race can affect the next.
    std::string data = testing_support::MakeTempDir("boomrush-level-play");
    std::vector<std::string> args = {"--headless", "--seed", std::to_string(seed), "--data-dir", data,
                                     "--level",    level,    "--until-results",    "--summary"};
    if (bot) args.push_back("--autoplay");
    auto r = RunBoomrush(args);
    fs::remove_all(data);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json j = LastJson(r.out);
    EXPECT_EQ(j["errors"], 0) << level << " " << r.err;
    return j["race"]["outcome"];
}

struct NamedLevels : ::testing::TestWithParam<int> {};

// A runner that never fires finishes the first level and runs into the first trap of every other; the
// bot, clearing the traps with its shots, wins at least four of the five.
TEST_P(NamedLevels, AnIdleRunnerLosesAllButTheFirstAndTheBotWinsMost) {
    const int seed = GetParam();
    int botWins = 0;
    for (const char* level : k_NamedLevels) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Outcome(level, seed, false), std::string(level) == "FirstSteps" ? "won" : "lost");
        botWins += Outcome(level, seed, true) == "won" ? 1 : 0;
    }
    EXPECT_GE(botWins, 4);
}

// The upper end is excluded: seeds 1 to 10, each racing the five levels twice.
INSTANTIATE_TEST_SUITE_P(Seeds, NamedLevels, ::testing::Range(1, 11));

/// A player's own level in DATA/levels: a coin line and two gates just ahead of the start.
std::string OwnLevel(bool withSpawnables) {
    // Without the objects the list becomes an empty array and the rest of the level stays
    // identical, so differences between the two pictures can be put down to the objects.
    std::string spawnables = withSpawnables ? R"(
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 7], "BaseColor": "#f5c232" },
      { "SpawnablePrefab": "templates/levels/Coin.json", "Position": [0, 0, 9], "BaseColor": "#f5c232" },
      { "SpawnablePrefab": "templates/levels/SpeedGate.json", "Position": [0, 0, 14], "BaseColor": [0.2, 0.85, 0.35, 0.45] },
      { "SpawnablePrefab": "templates/levels/SizeGate.json", "Position": [0, 0, 22], "BaseColor": [0.2, 0.5, 1.0, 0.45] })"
                                            : "";
    return R"({ "type": "LevelDefinition", "LevelLength": 200, "LevelWidth": 10, "LevelThickness": 0.5,
      "TerrainMaterial": "materials/race/Sand.json", "EndPrefab": "templates/levels/FinishLine.json",
      "Spawnables": [)" +
           spawnables + "]}";
}

struct LevelPictures : ::testing::Test {
    std::string data = testing_support::MakeTempDir("boomrush-level-png");
    void SetUp() override {
        fs::create_directories(fs::path(data) / "levels");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the binary reads it.
        std::ofstream(fs::path(data) / "levels/Shown.json") << OwnLevel(true);
        std::ofstream(fs::path(data) / "levels/Bare.json") << OwnLevel(false);
    }
    void TearDown() override { fs::remove_all(data); }
    testing_support::PngImage Frame60(const std::string& level) {
        std::string png = (fs::path(data) / (level + ".png")).string();
        // One frame more than the screenshot's number, so that frame 60 is still part of the run.
        // Seed and time step are fixed to make the two levels' pictures comparable.
        auto r = RunBoomrush({"--headless", "--seed", "5", "--fixed-dt", "0.02", "--data-dir", data, "--level", level,
                              "--frames", "61", "--screenshot", "60:" + png});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        testing_support::PngImage img;
        EXPECT_TRUE(img.Load(png)) << png;
        return img;
    }
};

// Frame 60 of a level shows the slab, and, against the same level without its objects, the gates
// (translucent green and blue panels with white labels) and the gold coins.
TEST_F(LevelPictures, FrameSixtyShowsTheSlabGatesWithLabelsAndCoins) {
    testing_support::PngImage shown = Frame60("Shown");
    testing_support::PngImage bare = Frame60("Bare");
    // The loop below reads both pictures at the same coordinates using the bounds of the first, so
    // the sizes must match.
    ASSERT_EQ(shown.width, bare.width);
    ASSERT_EQ(shown.height, bare.height);
    // Frame60 reports a picture that fails to load but still returns it, so this stops the test
    // before any pixel of an empty one is read.
    ASSERT_GT(shown.width, 0);
    // The slab under the runner's feet: sand, not the turquoise sea.
    const unsigned char* ground = bare.Pixel(bare.width / 2, bare.height - 20);
    EXPECT_GT(ground[0], ground[2] + 20) << "sand is warmer than blue";
    int greenish = 0, bluish = 0, white = 0, gold = 0, changed = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const unsigned char* a = shown.Pixel(x, y);
            const unsigned char* b = bare.Pixel(x, y);
            // Small shifts in shading are ignored: a change of 9 in each channel sums to 27 and is
            // skipped, while 10 in each makes 30 and counts.
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 30) continue;
            ++changed;
            int r = a[0], g = a[1], bl = a[2];
            // The four colour tests exclude one another, so a pixel adds to at most one count, and
            // a changed pixel may match none. The coins' own colour, #f5c232, is (245, 194, 50):
            // red is above green and blue is below 110, so it counts as gold.
            if (g > r + 30 && g > bl + 10) ++greenish;
            if (bl > r + 40 && bl > g) ++bluish;
            if (r > 235 && g > 235 && bl > 235) ++white;
            if (r > 200 && g > 140 && bl < 110 && r > g) ++gold;
        }
    EXPECT_GT(changed, 2000);
    EXPECT_GT(greenish, 300) << "the speed gate's panel";
    EXPECT_GT(bluish, 100) << "the size gate's panel";
    EXPECT_GT(white, 30) << "the labels";
    EXPECT_GT(gold, 100) << "the coins";
}

// Exit code 2 marks a name rejected as an argument, being empty, dots or containing a slash; 1
// marks a well-formed name whose level is absent or has invalid content.
TEST(LevelOption, BadNamesMissingAndRefusedLevelsFailWithOneLine) {
    for (const char* bad : {"../FirstSteps", "levels/FirstSteps", "", ".."}) {
        auto r = RunBoomrush({"--headless", "--level", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--level"), std::string::npos) << r.err;
    }
    std::string data = testing_support::MakeTempDir("boomrush-level-bad");
    auto missing = RunBoomrush({"--headless", "--data-dir", data, "--level", "NoSuchLevel"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("boomrush: no level 'NoSuchLevel'"), std::string::npos) << missing.err;
    fs::create_directories(fs::path(data) / "levels");
    std::ofstream(fs::path(data) / "levels/Broken.json") << R"({"type": "LevelDefinition", "LevelWidth": -4})";
    auto refused = RunBoomrush({"--headless", "--data-dir", data, "--level", "Broken"});
    EXPECT_EQ(refused.exitCode, 1);
    // The message must name both the file and the offending field.
    EXPECT_NE(refused.err.find("Broken.json: LevelWidth:"), std::string::npos) << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    // The player's own level comes before the shipped one of the same name.
    std::ofstream(fs::path(data) / "levels/FirstSteps.json")
        << R"({"type": "LevelDefinition", "LevelLength": 120, "LevelWidth": 6})";
    auto own = RunBoomrush({"--headless", "--data-dir", data, "--level", "FirstSteps", "--frames", "3", "--summary"});
    ASSERT_EQ(own.exitCode, 0) << own.err;
    // The shipped FirstSteps is 150 long, so 120 shows that the player's file was the one loaded.
    EXPECT_EQ(LastJson(own.out)["level"]["length"], 120.0);
    fs::remove_all(data);
}

} // namespace
