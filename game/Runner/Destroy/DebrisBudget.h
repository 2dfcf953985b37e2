#pragma once
#include "game/Core/Singleton/AbstractSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"

#include <deque>
#include <vector>

/// Keeps broken pieces cheap to simulate: they lie on a layer of their own that does not collide with
/// itself, fall asleep soon after they slow down, and at most k_MaxPieces of them stay simulated. A new
/// copy over the budget makes the oldest copies sink away and go, as their fading would have done.
class DebrisBudget : public RizevOderer::Core::AbstractSingleton<DebrisBudget> {
  public:
    BR_COMPONENT(DebrisBudget)

    static constexpr int k_DebrisLayer = 11;
    static constexpr int k_MaxPieces = 64;
    /// Seconds a slow piece keeps moving before it sleeps (bodies default to 2).
    static constexpr float k_SleepDelay = 0.5f;
    /// Sinking pace of copies that have no fading of their own (the player's runner).
    static constexpr float k_FadeSpeed = 0.25f;

    /// Makes the copy and its children debris and counts its pieces (the rigid bodies in it); the copy's
    /// own fading, if any, goes on as before. `fadeSpeed` paces its sinking should the budget need it.
    static void Add(engine::GameObject& copy, float fadeSpeed);

    /// Pieces of the counted copies that are not sinking and still have their bodies.
    int simulatedPieces() const;

  private:
    struct Copy {
        engine::Ref<engine::GameObject> root;
        std::vector<engine::Ref<engine::Rigidbody>> pieces;
        float fadeSpeed = 0.25f;
    };
    void Count(Copy copy);
    engine::Routine SinkAway(Copy copy);

    std::deque<Copy> m_Copies;
};
