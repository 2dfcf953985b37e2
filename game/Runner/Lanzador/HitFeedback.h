#pragma once
#include "game/Core/Singleton/AbstractSingleton.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Template.h"

#include <memory>

/// What a player sees and hears of a hit, and nothing more: the struck runner or prop flashes, a
/// knocked-out opponent gets a "KO" pop over its head, and a hit, a knock-out and a shot that broke
/// nothing each sound their own. The destructibles and the shots tell the race's one instance through
/// `Registered()`, which never makes one: without one (the menu's backdrop) nobody is told and nothing changes.
class HitFeedback : public RizevOderer::Core::AbstractSingleton<HitFeedback> {
  public:
    BR_COMPONENT(HitFeedback)
    void Fields(engine::FieldVisitor& v) override;

    /// Something survived a hit (`struck` is the object), or a prop broke (`struck` is its broken copy).
    void Hit(engine::GameObject& struck);
    /// An opponent broke into `copy`; the pop shows at `over` (above its head).
    void KnockedOut(engine::GameObject* copy, engine::Vector3 over);
    /// A shot came down, or burst, without hitting anything that breaks.
    void Missed(engine::Vector3 where);

    /// Where the pop shows over a runner: its overhead label when it has one, else `popHeight` above it.
    engine::Vector3 PopPoint(const engine::GameObject& runner) const;

    engine::Ref<engine::AudioSource> _audio;
    std::shared_ptr<engine::AudioClip> _hitClip;
    std::shared_ptr<engine::AudioClip> _knockOutClip;
    std::shared_ptr<engine::AudioClip> _missClip;
    std::shared_ptr<engine::Template> _koPop;
    /// Glow of the flash and its length in seconds of game time.
    engine::Color flashColor{1.0f, 0.95f, 0.8f, 1.0f};
    float flashSeconds = 0.12f;
    /// Height of the pop over a runner without an overhead label, in its own scale.
    float popHeight = 2.6f;

    int hits() const { return m_Hits; }
    int knockOuts() const { return m_KnockOuts; }
    int misses() const { return m_Misses; }

  private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip);

    int m_Hits = 0;
    int m_KnockOuts = 0;
    int m_Misses = 0;
};
