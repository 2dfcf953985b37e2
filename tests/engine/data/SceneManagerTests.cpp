/*
 * Checks the life of scenes: loading one in place of the others or beside them, creating,
 * activating and unloading them, and resolving the names they are asked for by. Requests made
 * through LoadScene, LoadSceneAsync and UnloadSceneAsync are carried out while a frame runs, so
 * the tests ask first, check that nothing has changed, call RunFrame and then look at the result.
 * LoadSceneNow and CreateScene give their scene at once and serve to set up the starting state.
 */
#include "tests/engine/data/DataFixture.h"

#include "engine/core/Routine.h"

using namespace datatest;

namespace {

class Scenes : public DataFixture {
  protected:
    // Race has two root objects and the others one, so a root count can confirm that it was Race
    // that got loaded.
    void SetUp() override {
        DataFixture::SetUp();
        Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot", "components": [{"type": "Probe"}]}]})");
        Write("scenes/Race.json", R"({"objects": [{"name": "RaceRoot"}, {"name": "Track"}]})");
        Write("scenes/Level1.json", R"({"objects": [{"name": "LevelRoot"}]})");
    }
};

/// Starts a load and polls it once per frame, as game routines do, noting the frames.
class Poller : public Component {
  public:
    // Kept in a member so that the wait condition and the test can both read it.
    std::shared_ptr<AsyncOperation> op;
    // These starting values make the test fail if the coroutine never runs: true is the wrong
    // answer, and -1 is not greater than -1.
    bool doneInTheSameStep = true;
    long long askedFrame = -1;
    long long doneFrame = -1;
    // The path is taken by value so that the coroutine keeps its own copy; the caller's temporary
    // string may be gone by the time the body runs.
    Routine LoadAndWait(std::string path) {
        op = SceneManager::LoadSceneAsync(path, LoadSceneMode::Additive);
        askedFrame = World::Current()->frameCount();
        // Read before the first suspension, so it shows whether the load was already finished in
        // the step that asked for it.
        doneInTheSameStep = op->isDone();
        // The condition uses this component, so the component has to outlive the wait. The load is
        // additive and leaves the component's scene in place.
        co_await WaitUntil{[this] { return op->isDone(); }};
        doneFrame = World::Current()->frameCount();
    }
};

} // namespace

TEST_F(Scenes, SingleLoadReplacesEveryLoadedSceneAtTheEndOfTheFrame) {
    SceneHandle menu = SceneManager::LoadSceneNow("Menu");
    ASSERT_TRUE(menu.IsValid());
    GameObject* survivor = world.CreateGameObject("Survivor");
    // Marks the one object that must outlast the single load; the scenes Menu and Extra go.
    world.DontDestroyOnLoad(*survivor);
    SceneHandle extra = SceneManager::CreateScene("Extra");

    EXPECT_TRUE(SceneManager::LoadScene("Race"));
    EXPECT_NE(Find("MenuRoot"), nullptr); // nothing changes before the frame ends
    world.RunFrame(0.02f);

    EXPECT_EQ(Find("MenuRoot"), nullptr);
    EXPECT_NE(Find("RaceRoot"), nullptr);
    EXPECT_NE(Find("Survivor"), nullptr);
    EXPECT_FALSE(menu.IsValid());
    EXPECT_FALSE(extra.IsValid());
    // Both handles are invalid by now but still differ: comparison goes by which scene a handle
    // was for, not by whether it is valid.
    EXPECT_FALSE(menu == extra);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Race");
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("Race"));
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByPath("scenes/Race.json"));
    EXPECT_EQ(SceneManager::GetActiveScene().Get()->rootCount(), 2);
}

TEST_F(Scenes, ASingleLoadThatFailsKeepsTheLoadedScenes) {
    SceneManager::LoadSceneNow("Menu");
    Write("scenes/Broken.json", "{");
    // True means only that the request was accepted. A broken or missing file comes to light
    // during the frame, as a logged error, and the old scenes stay because the new one could not
    // be built.
    EXPECT_TRUE(SceneManager::LoadScene("Broken"));
    world.RunFrame(0.02f);
    EXPECT_NE(Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_TRUE(ErrorContains("scenes/Broken.json: invalid JSON"));
    EXPECT_TRUE(SceneManager::LoadScene("Missing"));
    world.RunFrame(0.02f);
    EXPECT_NE(Find("MenuRoot"), nullptr);
    EXPECT_TRUE(ErrorContains("scenes/Missing.json: no such file"));
}

TEST_F(Scenes, OfTwoSingleLoadsInOneFrameTheLastWins) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Race");
    world.RunFrame(0.02f);
    EXPECT_EQ(Find("MenuRoot"), nullptr);
    EXPECT_NE(Find("RaceRoot"), nullptr);
    // Menu must be absent altogether, not loaded next to Race, although both requests were
    // accepted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AdditiveLoadIsDoneInTheNextFrameAndKeepsTheOthers) {
    SceneHandle menu = SceneManager::LoadSceneNow("Menu");
    GameObject* host = world.CreateGameObject("Host");
    auto* poller = host->AddComponent<Poller>();
    world.RunFrame(0.02f);
    // The poller and the test each ask for a scene before the same frame, so two additive loads
    // are pending together.
    poller->StartCoroutine(poller->LoadAndWait("scenes/Level1.json"));
    auto op = SceneManager::LoadSceneAsync("Race", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(SceneManager::GetSceneByPath("scenes/Race.json").IsValid());
    world.RunFrame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    // A second frame gives the waiting coroutine its turn to see that its load has finished and to
    // note the frame number.
    world.RunFrame(0.02f);
    EXPECT_FALSE(poller->doneInTheSameStep);
    EXPECT_GT(poller->doneFrame, poller->askedFrame);
    EXPECT_TRUE(poller->op->succeeded());
    EXPECT_TRUE(menu.IsValid());
    EXPECT_NE(Find("MenuRoot"), nullptr);
    EXPECT_NE(Find("LevelRoot"), nullptr);
    EXPECT_NE(Find("RaceRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), menu); // an additive load does not change the active scene
    SceneHandle race = SceneManager::GetSceneByPath("scenes/Race.json");
    ASSERT_TRUE(race.IsValid());

    // New objects go into the active scene.
    EXPECT_TRUE(SceneManager::SetActiveScene(race));
    // Placed in Race because Race was just made active, which is why it disappears below when Race
    // is unloaded.
    GameObject* made = world.CreateGameObject("Made");
    EXPECT_EQ(made->scene(), race.Get());

    auto unload = SceneManager::UnloadSceneAsync(race);
    EXPECT_FALSE(unload->isDone());
    // Unloading is put off like loading, so the handle stays valid until the frame has run.
    EXPECT_TRUE(race.IsValid());
    world.RunFrame(0.02f);
    EXPECT_TRUE(unload->succeeded());
    EXPECT_FALSE(race.IsValid());
    EXPECT_EQ(Find("Made"), nullptr);
    // Race was the active scene, so another loaded scene has to take over. The test does not fix
    // which one.
    EXPECT_NE(SceneManager::GetActiveScene(), race);
    EXPECT_TRUE(SceneManager::GetActiveScene().IsValid());

    // A handle of an unloaded scene stays comparable but cannot be unloaded again or made active.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync(race)->succeeded());
    // A refused unload is finished at once without a frame, so a routine that polls isDone does
    // not wait forever.
    EXPECT_TRUE(SceneManager::UnloadSceneAsync(race)->isDone());
    EXPECT_FALSE(SceneManager::SetActiveScene(race));
}

TEST_F(Scenes, AFailedAdditiveLoadIsDoneButNotSucceeded) {
    auto op = SceneManager::LoadSceneAsync("Missing", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    world.RunFrame(0.02f);
    // Done says only that the work is over. Code that waits on isDone must still ask succeeded
    // before using the scene.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
}

TEST_F(Scenes, CreateSceneMakesAnEmptyNamedSceneOnce) {
    SceneHandle a = SceneManager::CreateScene("m_LevelDefinition");
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.name(), "m_LevelDefinition");
    EXPECT_EQ(a.Get()->rootCount(), 0);
    EXPECT_EQ(a, SceneManager::GetSceneByName("m_LevelDefinition"));
    // A name already in use gives an invalid handle, not the existing scene, and the empty name is
    // refused too.
    EXPECT_FALSE(SceneManager::CreateScene("m_LevelDefinition").IsValid());
    EXPECT_TRUE(ErrorContains("already loaded"));
    EXPECT_FALSE(SceneManager::CreateScene("").IsValid());
}

TEST_F(Scenes, NamesThatCouldLeaveTheScenesFolderAreRefused) {
    struct Case {
        // Where several reasons apply, the expected one shows which check wins. "/etc/passwd" is
        // called absolute although it also has separators, and "../scenes/Menu" is refused for its
        // dots first. Only the scenes folder is accepted as a prefix, with or without "content/"
        // before it, so "templates/Menu.json" counts as having a separator.
        const char* input;
        const char* reason; // empty: accepted as "Menu"
    } cases[] = {
        {"Menu", ""},
        {"Menu.json", ""},
        {"scenes/Menu.json", ""},
        {"content/scenes/Menu.json", ""},
        {"", "it is empty"},
        {"/etc/passwd", "it is an absolute path"},
        {"\\server\\x", "it is an absolute path"},
        {"C:Menu", "it is an absolute path"},
        {"..", "it contains .."},
        {"../scenes/Menu", "it contains .."},
        {"scenes/../Menu", "it contains .."},
        {"sub/Menu", "it contains a path separator"},
        {"sub\\Menu", "it contains a path separator"},
        {"templates/Menu.json", "it contains a path separator"},
        {"Me\nnu", "it contains a control character"},
        {".", "it names no scene"},
    };
    for (auto& c : cases) {
        std::string name, error;
        bool ok = SceneManager::ResolveSceneName(c.input, name, error);
        if (*c.reason == '\0') {
            EXPECT_TRUE(ok) << c.input << ": " << error;
            EXPECT_EQ(name, "Menu") << c.input;
        } else {
            EXPECT_FALSE(ok) << c.input;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.input << ": " << error;
            // Cleared so that the message found below must come from this input and not from an
            // earlier one.
            Log::Clear();
            // A bad name is turned down at the call itself, unlike a well-formed name whose file
            // is missing, which is accepted and fails later.
            EXPECT_FALSE(SceneManager::LoadScene(c.input)) << c.input;
            EXPECT_TRUE(ErrorContains("is refused")) << c.input;
        }
    }
}
