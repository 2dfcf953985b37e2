#pragma once
#include "app/Registration.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/QualitySettings.h"
#include "game/Runner/SaveManager.h"
#include "game/Shared/AudioManager.h"
#include "game/Shared/QualityManager.h"
#include "tests/support/TestWorld.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace services_tests {

/// A second of silence under a name, so that the audio system's books tell the sounds apart.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::Create(name, 22050, 1, std::vector<std::int16_t>(22050, 0));
}

/// A world with a preference store (in memory unless a directory is given) and audio that keeps its books
/// without a device. The quality level is process-wide; each world starts it afresh.
struct ServicesWorld : testing_support::TestWorld {
    engine::PreferenceStore* store = nullptr;
    engine::AudioSystem* audio = nullptr;

    explicit ServicesWorld(const std::string& dataDir = {}) {
        app::RegisterAllTypes();
        store = dataDir.empty() ? &world.AddSystem<engine::PreferenceStore>()
                                : &world.AddSystem<engine::PreferenceStore>(dataDir);
        audio = &world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{false, true});
        engine::QualitySettings::SetRunOverride(std::nullopt);
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::k_DefaultLevel);
    }
    ~ServicesWorld() {
        engine::QualitySettings::SetRunOverride(std::nullopt);
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::k_DefaultLevel);
    }

    RizevOderer::Runner::SaveManager* MakeSave() {
        return Make("SaveManager")->AddComponent<RizevOderer::Runner::SaveManager>();
    }
    /// An audio manager with a music and an effect source and the four sounds ("coin", "key", "click", "music"),
    /// or the sounds given.
    RizevOderer::Runner::AudioManager* MakeAudio(std::vector<RizevOderer::Runner::SoundIDClipPair> sounds = {}) {
        using RizevOderer::Runner::SoundID;
        if (sounds.empty())
            sounds = {{SoundID::CoinSound, Clip("coin")},
                      {SoundID::KeySound, Clip("key")},
                      {SoundID::ButtonSound, Clip("click")},
                      {SoundID::MenuMusic, Clip("music")}};
        engine::GameObject* go = Make("AudioManager");
        // Sources first, so that the manager finds them set when it wakes.
        go->SetActive(false);
        auto* music = Make("Music")->AddComponent<engine::AudioSource>();
        auto* effects = Make("Effects")->AddComponent<engine::AudioSource>();
        music->SetPlayOnAwake(false);
        effects->SetPlayOnAwake(false);
        auto* manager = go->AddComponent<RizevOderer::Runner::AudioManager>();
        manager->m_MusicSource = music;
        manager->m_EffectSource = effects;
        manager->m_Sounds = std::move(sounds);
        go->SetActive(true);
        return manager;
    }
    RizevOderer::Runner::QualityManager* MakeQuality() {
        return Make("QualityManager")->AddComponent<RizevOderer::Runner::QualityManager>();
    }
    int Plays(const std::string& clip) const { return audio->playCount(clip); }
};

} // namespace services_tests
