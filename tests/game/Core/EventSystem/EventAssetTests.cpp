/*
 * Loads a scene that names an event asset by its path, twice over, beside a listener that belongs
 * to no level, and checks that the path keeps giving the same object with that listener still on
 * it. The asset is loaded and subscribed to first; each round then loads the scene additively,
 * raises the event through the scene's component and unloads the scene again.
 */
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/EventSystem/TriggerEvent.h"
#include "game/Shared/GenericGameEventListener.h"
#include "tests/game/Core/FlowFixture.h"

#include <gtest/gtest.h>

#include <memory>

using RizevOderer::Core::AbstractGameEvent;
using RizevOderer::Core::GameEvent;
using RizevOderer::Core::GenericGameEventListener;
using RizevOderer::Core::TriggerEvent;

namespace {

TEST(EventAssets, OneObjectPerPathSharedByScenesAndKeptWithItsListenersThroughAnUnload) {
    flow_tests::FlowWorld w;
    auto& types = engine::TypeRegistry::Instance();
    // The JSON below refers to both types by name, so they are registered before either file is
    // loaded.
    types.RegisterAsset<GameEvent>("GameEvent");
    types.RegisterComponent<TriggerEvent>();
    w.Write("events/Win.json", R"({"type": "GameEvent"})");
    w.Write(
        "scenes/Level.json",
        R"({"objects": [{"name": "Goal", "components": [{"type": "TriggerEvent", "m_Event": "events/Win.json"}]}]})");
    auto win = engine::AssetRegistry::Current()->Load<AbstractGameEvent>("events/Win.json");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->ListenerCount(), 0u) << "empty when first loaded";
    // A listener that lives on beside the levels.
    GenericGameEventListener persistent;
    persistent.m_Event = win;
    int calls = 0;
    persistent.EventHandler = [&calls] { ++calls; };
    persistent.Subscribe();

    for (int round = 0; round < 2; ++round) {
        engine::SceneHandle level = engine::SceneManager::LoadSceneNow("Level", engine::LoadSceneMode::Additive);
        ASSERT_TRUE(level.IsValid());
        auto* goal = engine::GameObject::Find("Goal")->GetComponent<TriggerEvent>();
        EXPECT_EQ(goal->m_Event.get(), win.get()) << "the scene names the same object";
        goal->m_Event->Raise();
        auto op = engine::SceneManager::UnloadSceneAsync(level);
        // The unload is asynchronous. One frame is enough to finish it, and it has to be finished
        // before the next round loads the same scene and looks up "Goal" by name.
        w.RunFrames(1);
        ASSERT_TRUE(op->succeeded());
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(win->ListenerCount(), 1u) << "the unloads kept the listener of what lives on";
    EXPECT_EQ(engine::AssetRegistry::Current()->Load<AbstractGameEvent>("events/Win.json"), win);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

} // namespace
