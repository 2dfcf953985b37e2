#include "app/Bot.h"
#include "app/GameSystems.h"
#include "app/RaceTally.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/RacePause.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using engine::TouchPhase;
using RizevOderer::Runner::GameManager;
using RizevOderer::Runner::RacePause;

/// How the game goes away: the window loses focus, or the system sends it to the background.
enum class Away { Focus, Background };

struct PauseCase {
    int fps;
    Away away;
};

std::string Name(const ::testing::TestParamInfo<PauseCase>& info) {
    return std::to_string(info.param.fps) + "fps" + (info.param.away == Away::Focus ? "FocusLost" : "Background");
}

/// A bot race (four opponents) in a test world, stepped at the case's frame rate.
struct BotPauseTest : ::testing::TestWithParam<PauseCase> {
    testing_support::TestWorld t;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("boomrush-botpause-" + std::to_string(::getpid()));
    float dt = 1.0f / static_cast<float>(GetParam().fps);
    int fps = GetParam().fps;
    engine::InputSystem* input = nullptr;
    app::RaceTally* tally = nullptr;
    RacePause* pause = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        app::GameSystems::Settings settings;
        settings.dataDir = dir.string();
        settings.audio = engine::AudioSystem::Settings{false, true};
        settings.bot = true;
        ASSERT_TRUE(app::GameSystems::AddTo(t.world, settings));
        tally = &t.world.AddSystem<app::RaceTally>();
        input = t.world.GetSystem<engine::InputSystem>();
        t.world.random().InitState(4);
        ASSERT_TRUE(app::GameSystems::LoadScene("RunnerLevelEditor", 4).IsValid());
        ASSERT_TRUE(GameManager::Instance());
        pause = GameManager::Instance()->gameObject().GetComponent<RacePause>();
        ASSERT_TRUE(pause && pause->pauseCard);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void SetAway(bool away) {
        if (GetParam().away == Away::Focus)
            t.world.NotifyFocus(!away);
        else
            t.world.NotifyPause(away);
    }
    int Shots() const {
        return tally->shots(ShotType::Normal) + tally->shots(ShotType::Ametralladora) + tally->shots(ShotType::Grenade);
    }
    bool Holding() const {
        const auto& touches = input->allTouches();
        return touches.size() == 1 &&
               (touches[0].phase == TouchPhase::Moved || touches[0].phase == TouchPhase::Stationary);
    }
    bool AnyBegan() const {
        for (const auto& touch : input->allTouches())
            if (touch.phase == TouchPhase::Began) return true;
        return false;
    }
};

TEST_P(BotPauseTest, LetsGoWhileAwayThenTapsTheCardAfterItsButtonDelayAndFightsOn) {
    // Three seconds into the race, then on to a drag in hand.
    t.RunFrames(3 * fps, dt);
    for (int i = 0; i < 3 * fps && !Holding(); ++i)
        t.RunFrames(1, dt);
    ASSERT_TRUE(Holding()) << "the bot held no drag";
    int shotsBefore = Shots();

    SetAway(true);
    ASSERT_TRUE(pause->isPaused());
    const double frozen = t.world.time();
    // A second away: the clock stands, the card shows, and nothing is pressed on it.
    for (int i = 0; i < fps; ++i) {
        t.RunFrames(1, dt);
        ASSERT_FALSE(AnyBegan()) << "pressed while away, frame " << i;
    }
    EXPECT_TRUE(input->allTouches().empty());
    EXPECT_TRUE(pause->pauseCard->activeInHierarchy());

    SetAway(false);
    // The wait starts with the first frame back: 0.5 s later the press goes in, and the next
    // frame's touches show it.
    const int pressSeen = static_cast<int>(0.5 * fps) + 2;
    int began = -1;
    for (int i = 1; i <= 3 * fps && began < 0; ++i) {
        t.RunFrames(1, dt);
        if (AnyBegan()) began = i;
    }
    ASSERT_EQ(began, pressSeen);
    ASSERT_EQ(input->allTouches().size(), 1u);
    EXPECT_EQ(input->allTouches()[0].position.x, t.world.screenWidth() * 0.5f);
    EXPECT_EQ(input->allTouches()[0].position.y, t.world.screenHeight() * 0.5f);
    // The tap ends, the card goes, and the race runs again once no finger is down.
    t.RunFrames(1, dt);
    ASSERT_EQ(input->allTouches().size(), 1u);
    EXPECT_EQ(input->allTouches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(pause->pauseCard->activeInHierarchy());
    EXPECT_TRUE(pause->isPaused());
    t.RunFrames(1, dt);
    EXPECT_FALSE(pause->isPaused());
    EXPECT_EQ(t.world.time(), frozen);
    EXPECT_EQ(Shots(), shotsBefore) << "the dropped drag and the tap fired nothing";
    t.RunFrames(1, dt);
    EXPECT_DOUBLE_EQ(t.world.time(), frozen + dt);

    // And the bot fights on: it fires again within three seconds.
    for (int i = 0; i < 3 * fps && Shots() == shotsBefore; ++i)
        t.RunFrames(1, dt);
    EXPECT_GT(Shots(), shotsBefore);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, BotPauseTest,
                         ::testing::Values(PauseCase{30, Away::Focus}, PauseCase{60, Away::Focus},
                                           PauseCase{120, Away::Focus}, PauseCase{30, Away::Background},
                                           PauseCase{60, Away::Background}, PauseCase{120, Away::Background}),
                         Name);

} // namespace
