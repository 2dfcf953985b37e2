#include "game/Runner/Menu/StartupKit.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Runner/Menu/SoundSwitches.h"

#include <string>
#include <vector>

void StartupKit::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, receiver);
    BR_FIELD(v, minimumSeconds);
    BR_FIELD(v, timeoutSeconds);
    BR_FIELD(v, howTo);
}

bool StartupKit::StartupWorkDone() {
    engine::World* w = engine::World::Current();
    // Asked of the world directly: PreferenceStore::Current() would make an empty in-memory store.
    return w && w->GetSystem<engine::PreferenceStore>() && w->GetSystem<engine::AudioSystem>();
}

bool StartupKit::FirstLaunch() {
    engine::World* w = engine::World::Current();
    auto* store = w ? w->GetSystem<engine::PreferenceStore>() : nullptr;
    return store && store->IsEmpty();
}

void StartupKit::Start() { StartCoroutine(WaitUntilReady(), "StartupKit.WaitUntilReady"); }

engine::Routine StartupKit::WaitUntilReady() {
    engine::World& world = *engine::World::Current();
    double began = world.unscaledTime();
    // Written as "not below the limit" so that a limit that is not a number ends the wait too.
    co_await engine::WaitUntil{[&] { return StartupWorkDone() || !(world.unscaledTime() - began < timeoutSeconds); }};
    if (!StartupWorkDone())
        engine::Log::Error("StartupKit on '" + gameObject().name() + "': stored data or audio not up after " +
                           std::to_string(timeoutSeconds) + " s; handing over without them");
    SoundSwitches::Apply();
    // Asked before anything is written, and only on the first launch, so later ones never wait.
    if (howTo && FirstLaunch()) {
        howTo->Play();
        co_await engine::WaitUntil{[this] { return !howTo || howTo->finished(); }};
    }
    // Unscaled: a paused clock must not hold the game at its splash.
    co_await engine::WaitUntil{[&] { return !(world.unscaledTime() - began < minimumSeconds); }};
    SendReady();
}

void StartupKit::SendReady() {
    if (m_ReadySent) return;
    m_ReadySent = true;
    engine::GameObject& target = receiver ? *receiver : gameObject();
    int answered = 0;
    auto& registry = engine::TypeRegistry::Instance();
    // Collected first: an answer may add or remove components.
    std::vector<engine::Ref<engine::Component>> listeners;
    for (const auto& c : target.components())
        listeners.emplace_back(c.get());
    for (const auto& c : listeners) {
        if (!c) continue;
        if (const auto* method = registry.FindMethod(*c, k_ReadyMethod)) {
            (*method)(*c, {});
            ++answered;
        }
    }
    if (answered == 0)
        engine::Log::Error("StartupKit on '" + gameObject().name() + "': no component of '" + target.name() +
                           "' answers " + k_ReadyMethod);
}
