/*
 * Drives the race pause through a small world and checks that its effects come and go together.
 * Losing focus or going to the background must at once stop the time scale, silence the listener,
 * show the card and disable the cannon's input. Coming back to the front undoes none of this: that
 * takes a call to Resume(), which hides the card at once and restores the rest in the frames after
 * it. Further tests cover overlapping notifications, a disabled pause component and a pause
 * destroyed while it holds the world still.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "game/Core/EventSystem/AppPauseDetector.h"
#include "game/Runner/InputManager.h"
#include "game/Runner/RacePause.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using RizevOderer::Runner::InputManager;
using RizevOderer::Runner::RacePause;

namespace {

/// A race manager's object with the pause and its card, the cannon's input and the systems they use.
struct PauseWorld : testing_support::TestWorld {
    // Both systems are member initialisers, so they are in the world before the constructor body
    // adds the components that use them.
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{false, true});
    RacePause* pause = nullptr;
    InputManager* aim = nullptr;
    engine::GameObject* card = nullptr;

    PauseWorld() {
        card = Make("Pause");
        // Hidden from the start, so a visible card later can only come from the pause.
        card->SetActive(false);
        pause = Make("GameManager")->AddComponent<RacePause>();
        pause->pauseCard = engine::Ref<engine::GameObject>(card);
        aim = Make("Input")->AddComponent<InputManager>();
        // One frame runs here, so a test's first notification does not meet components that have
        // yet to see a frame.
        RunFrames(1);
    }
    void Touch(engine::TouchPhase phase) { input.Inject(0, {270, 480}, phase); }
};

TEST(RacePause, FocusLossAndBackgroundStopTheRaceUntilATapWithoutATimeJump) {
    struct Case {
        const char* what;
        bool byFocus;
        float dt;
    };
    // Each case fixes one notification and one frame length; different steps show that the result
    // does not hang on a frame rate.
    const Case cases[] = {{"focus, 60 fps", true, 1.0f / 60},
                          {"focus, 30 fps", true, 1.0f / 30},
                          {"background, 120 fps", false, 1.0f / 120}};
    for (const Case& c : cases) {
        PauseWorld w;
        w.RunFrames(10, c.dt);
        double before = w.world.time();
        if (c.byFocus)
            w.world.NotifyFocus(false);
        else
            w.world.NotifyPause(true);
        // No frame runs between the notification and these checks, so the pause has to take hold
        // inside the notification itself.
        EXPECT_TRUE(w.pause->isPaused()) << c.what;
        EXPECT_EQ(w.world.timeScale(), 0.0f) << c.what;
        EXPECT_TRUE(engine::AudioListener::pause()) << c.what;
        EXPECT_TRUE(w.card->activeSelf()) << c.what;
        EXPECT_FALSE(w.aim->enabled()) << "the cannon stops listening: " << c.what;
        w.RunFrames(90, c.dt);
        // Back in front: the card waits for the player.
        if (c.byFocus)
            w.world.NotifyFocus(true);
        else
            w.world.NotifyPause(false);
        w.RunFrames(30, c.dt);
        // Exact equality is meant: at time scale 0 the 120 frames since the pause must add
        // nothing, not merely little.
        EXPECT_EQ(w.world.time(), before) << "no game time passed: " << c.what;
        EXPECT_TRUE(w.pause->isPaused()) << c.what;
        // The tap: down, the card's click on release, and the finger's last frame.
        w.Touch(engine::TouchPhase::Began);
        w.RunFrames(1, c.dt);
        // The release is injected and Resume() called before the next frame, so that frame still
        // sees the finger. Enabling the cannon's input there would let it react to the tap that
        // closed the card.
        w.Touch(engine::TouchPhase::Ended);
        w.pause->Resume();
        EXPECT_FALSE(w.card->activeSelf()) << c.what;
        w.RunFrames(1, c.dt);
        EXPECT_FALSE(w.aim->enabled()) << "the resuming finger is still in the list: " << c.what;
        EXPECT_EQ(w.world.time(), before) << c.what;
        // The finger is gone by this second frame, which lifts the pause and brings input, sound
        // and time scale back together.
        w.RunFrames(1, c.dt);
        EXPECT_FALSE(w.pause->isPaused()) << c.what;
        EXPECT_TRUE(w.aim->enabled()) << c.what;
        EXPECT_EQ(w.world.timeScale(), 1.0f) << c.what;
        EXPECT_FALSE(engine::AudioListener::pause()) << c.what;
        w.RunFrames(1, c.dt);
        // Of the three frames since Resume() only the last one counts. At 60 fps the clock reads
        // before + 0.0167, although 120 frames went by while paused.
        EXPECT_NEAR(w.world.time(), before + c.dt, 1e-6) << "one frame's time, not the time away: " << c.what;
    }
}

TEST(RacePause, AFocusLossWhilePausedKeepsOnePauseAndTheTimeScaleBeforeIt) {
    PauseWorld w;
    // A scale other than 1 shows that the old value is restored. If the second notification saved
    // the scale again it would save 0, and Resume() would leave the race standing still.
    w.world.SetTimeScale(0.5f);
    w.world.NotifyFocus(false);
    w.world.NotifyPause(true);
    w.world.NotifyPause(false);
    w.world.NotifyFocus(true);
    w.pause->Resume();
    w.RunFrames(2);
    EXPECT_EQ(w.world.timeScale(), 0.5f);
}

TEST(RacePause, OnlyItsOwnDataDecidesWhetherItPausesTheRace) {
    // A host that pauses the race itself builds it with this component disabled; the host's own pause
    // detector being loaded changes nothing here.
    struct Case {
        const char* what;
        bool enabled;
        bool detectorLoaded;
        bool pauses;
    };
    // In the last case nothing pauses the race, although a detector is loaded: the time scale
    // stays 1, the card hidden and the cannon's input enabled.
    const Case cases[] = {{"enabled, alone", true, false, true},
                          {"enabled, beside a pause detector", true, true, true},
                          {"disabled by its host", false, true, false}};
    for (const Case& c : cases) {
        PauseWorld w;
        if (c.detectorLoaded) w.Make("Flow")->AddComponent<RizevOderer::Core::AppPauseDetector>();
        w.pause->SetEnabled(c.enabled);
        w.world.NotifyFocus(false);
        EXPECT_EQ(w.pause->isPaused(), c.pauses) << c.what;
        EXPECT_EQ(w.world.timeScale(), c.pauses ? 0.0f : 1.0f) << c.what;
        EXPECT_EQ(w.card->activeSelf(), c.pauses) << c.what;
        EXPECT_EQ(w.aim->enabled(), !c.pauses) << c.what;
    }
}

TEST(RacePause, LeavingTheRaceWhilePausedLeavesTheWorldRunning) {
    PauseWorld w;
    w.world.NotifyFocus(false);
    // With the component gone nobody can call Resume() any more, so its removal has to give back
    // the time scale, the sound and the cannon's input itself.
    engine::Object::Destroy(&w.pause->gameObject());
    w.RunFrames(1);
    EXPECT_EQ(w.world.timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(w.aim->enabled());
}

} // namespace
