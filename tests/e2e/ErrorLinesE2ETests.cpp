// Error lines as the player (or whoever reads standard error) meets them: every line escaped, a
// missing or refused asset named with the file and JSON path that asked for it, and content whose
// sizes no track can use refused before a race starts on it.
#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using bot_e2e::ExpectOneLineFailure;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

/// A copy of the shipped content that a test may damage, used by the binary while it lives.
class DamagedContent {
  public:
    DamagedContent() : m_Root(testing_support::MakeTempDir("boomrush-damaged")) {
        fs::copy(BOOMRUSH_STAGED_CONTENT, m_Root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        setenv("BOOMRUSH_CONTENT", m_Root.c_str(), 1);
    }
    ~DamagedContent() {
        unsetenv("BOOMRUSH_CONTENT");
        fs::remove_all(m_Root);
    }
    DamagedContent(const DamagedContent&) = delete;
    DamagedContent& operator=(const DamagedContent&) = delete;
    std::string Path(const std::string& p) const { return m_Root + "/" + p; }

  private:
    std::string m_Root;
};

/// The race's first line on standard error, after "boomrush: ".
std::string RaceLine(const Scratch& s) {
    auto r = RunBoomrush({"--headless", "--until-results", "--frames", "30", "--data-dir", s.dir()});
    ExpectOneLineFailure(r, "the damaged race scene");
    std::string line = r.err.substr(0, r.err.find('\n'));
    return line.rfind("boomrush: ", 0) == 0 ? line.substr(10) : line;
}

TEST(ErrorLines, StoredTextWithControlCharactersIsOneEscapedLine) {
    Scratch s;
    auto first = RunBoomrush({"--headless", "--scene", "TestServices", "--frames", "2", "--data-dir", s.dir()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::string cmd = "sqlite3 '" + s.dir() +
                      "/prefs.sqlite' \"INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('AudioSettings', "
                      "'string', 'bad' || char(27) || '[2J' || char(7) || char(10) || 'next');\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto r = RunBoomrush({"--headless", "--scene", "TestServices", "--frames", "2", "--data-dir", s.dir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "ESC reached the terminal";
    EXPECT_EQ(r.err.find('\a'), std::string::npos) << "BEL reached the terminal";
    EXPECT_NE(r.err.find("preference 'AudioSettings' holds 'bad\\x1b[2J\\x07\\nnext', which is not a whole record"),
              std::string::npos)
        << r.err;
}

TEST(ErrorLines, AMissingAssetNamesTheFileAndPathThatAskedForIt) {
    Scratch s;
    DamagedContent content;
    fs::remove(content.Path("meshes/Runner.json"));
    EXPECT_EQ(RaceLine(s), "cannot load scene 'RunnerLevelEditor': scenes/RunnerLevelEditor.json: objects[7].template: "
                           "templates/race/RaceManagers.json: children[0].children[0].components[0].sharedMesh: "
                           "meshes/Runner.json: no such file");
    // A folder where the file was is not "no such file".
    fs::create_directory(content.Path("meshes/Runner.json"));
    EXPECT_EQ(RaceLine(s), "cannot load scene 'RunnerLevelEditor': scenes/RunnerLevelEditor.json: objects[7].template: "
                           "templates/race/RaceManagers.json: children[0].children[0].components[0].sharedMesh: "
                           "meshes/Runner.json: a folder, not a file");
}

TEST(ErrorLines, ARunnerCapsuleOfAbsurdRadiusIsRefusedBeforeTheRace) {
    // A radius of 3e38 once ended the race at frame 3: the capsule touched the finish line at once.
    Scratch s;
    DamagedContent content;
    std::string path = content.Path("templates/race/RaceManagers.json");
    std::ifstream in(path);
    auto j = nlohmann::ordered_json::parse(in);
    in.close();
    auto& capsule = j["children"][0]["components"][1];
    ASSERT_EQ(capsule["type"], "CapsuleCollider");
    capsule["radius"] = 3e38;
    std::ofstream(path) << j.dump(1);
    EXPECT_EQ(RaceLine(s), "cannot load scene 'RunnerLevelEditor': scenes/RunnerLevelEditor.json: objects[7].template: "
                           "templates/race/RaceManagers.json: children[0].components[1].radius: number 3e+38 is "
                           "outside the limits -1000 to 1000");
}

/// GateRush with one member changed, as the player's own level "Bad".
void WriteLevel(const Scratch& s, const std::string& member, const nlohmann::ordered_json& value, bool inEntry1) {
    std::ifstream in(std::string(BOOMRUSH_STAGED_CONTENT) + "/levels/GateRush.json");
    auto j = nlohmann::ordered_json::parse(in);
    (inEntry1 ? j["Spawnables"][1] : j)[member] = value;
    fs::create_directories(s.Path("levels"));
    std::ofstream(s.Path("levels/Bad.json")) << j.dump(2);
}

TEST(ErrorLines, ALevelsBadFieldNamesTheLevelFileAndItsPath) {
    Scratch s;
    struct Case {
        const char* member;
        nlohmann::ordered_json value;
        bool inEntry1;
        std::string line; // after "boomrush: DATA/levels/Bad.json: "
    } cases[] = {
        {"SpawnablePrefab", "templates/levels/Banana.json", true,
         "Spawnables[1].SpawnablePrefab: templates/levels/Banana.json: no such file"},
        {"StartPrefab", "templates/levels/Nope.json", false, "StartPrefab: templates/levels/Nope.json: no such file"},
        {"TerrainMaterial", "materials/race/Gone.json", false,
         "TerrainMaterial: materials/race/Gone.json: no such file"},
        {"EndPrefab", "../../etc/passwd", false, "EndPrefab: asset path '../../etc/passwd' is refused: it contains .."},
        {"StartPrefab", "templates/levels", false, "StartPrefab: templates/levels: a folder, not a file"},
        // A length of 3e38 once made a race that never finished.
        {"LevelLength", 3e38, false,
         "LevelLength: a size must be a finite number from 0 to 100000 (100 km), got 3e+38"},
        {"LevelWidth", 250000, false,
         "LevelWidth: a size must be a finite number from 0 to 100000 (100 km), got 250000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        WriteLevel(s, c.member, c.value, c.inEntry1);
        auto r = RunBoomrush({"--headless", "--level", "Bad", "--frames", "5", "--data-dir", s.dir()});
        ExpectOneLineFailure(r, c.member);
        EXPECT_EQ(r.err, "boomrush: " + s.Path("levels/Bad.json") + ": " + c.line + "\n");
    }
}

TEST(ErrorLines, EveryBadFieldOfALevelIsItsOwnLine) {
    Scratch s;
    std::ifstream in(std::string(BOOMRUSH_STAGED_CONTENT) + "/levels/GateRush.json");
    auto j = nlohmann::ordered_json::parse(in);
    j["Spawnables"][1]["SpawnablePrefab"] = "templates/levels/Banana.json";
    j["LevelLength"] = 3e38;
    fs::create_directories(s.Path("levels"));
    std::ofstream(s.Path("levels/Bad.json")) << j.dump(2);
    auto r = RunBoomrush({"--headless", "--level", "Bad", "--frames", "5", "--data-dir", s.dir()});
    EXPECT_NE(r.exitCode, 0);
    const std::string file = "boomrush: " + s.Path("levels/Bad.json") + ": ";
    EXPECT_EQ(r.err, file + "Spawnables[1].SpawnablePrefab: templates/levels/Banana.json: no such file\n" + file +
                         "LevelLength: a size must be a finite number from 0 to 100000 (100 km), got 3e+38\n");
}

TEST(ErrorLines, ALevelOfWidth0IsStillRaced) {
    // The runner's own line says it cannot move sideways; the race itself goes on.
    Scratch s;
    WriteLevel(s, "LevelWidth", 0, false);
    auto r = RunBoomrush({"--headless", "--level", "Bad", "--frames", "5", "--summary", "--data-dir", s.dir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Warned about, not refused: the level's check says so and no error line follows.
    EXPECT_EQ(r.err.rfind("[warning] Bad: width 0: the runners have no track to run on\n", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("boomrush:"), std::string::npos) << r.err;
    auto summary = bot_e2e::Summary(r);
    ASSERT_TRUE(summary.contains("level")) << r.out;
    EXPECT_EQ(summary["level"]["width"], 0);
    EXPECT_EQ(summary["race"]["opponents"], 29);
}

TEST(ErrorLines, TheEditorDoesNotSaveALevelNamedTwoSpaces) {
    Scratch s;
    std::string touches = s.Path("save.txt");
    // The panel's Save button, in screen pixels of the editor's 1280 x 720 window.
    std::ofstream(touches) << "2 0 64 121 Began\n4 0 64 121 Ended\n";
    auto r = RunBoomrush({"--headless", "--fixed-dt", "0.02", "--data-dir", s.dir(), "--edit", "  ", "--touches",
                          touches, "--frames", "10", "--summary"});
    EXPECT_FALSE(fs::exists(s.Path("levels/  .json"))) << "saved as levels/  .json";
    if (r.exitCode == 0) {
        // The command line let the name through; the save itself refuses it.
        auto summary = bot_e2e::Summary(r);
        EXPECT_EQ(summary["labels"]["Editor Panel/Card/Message"], "not saved: '  ' cannot name a level: it is blank")
            << r.out;
    } else {
        ExpectOneLineFailure(r, "--edit with a blank name");
    }
}

} // namespace
