#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Runner/Menu/HowToCard.h"

/// Our own start-up kit: waits until the game's start-up work is done (stored data open, audio up,
/// the sound switches applied) and the splash has shown for `minimumSeconds`, then calls
/// `OnVantorixReady` by name on the components of `receiver`, once. On the very first launch (nothing
/// stored yet) it first plays the how-to card, until it has shown long enough or is tapped.
class StartupKit : public engine::Component {
  public:
    static constexpr const char* k_ReadyMethod = "OnVantorixReady";

    BR_COMPONENT(StartupKit)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    /// The object whose components answer the ready call; its own object when not set.
    engine::Ref<engine::GameObject> receiver;
    /// Seconds of unscaled time the splash stays up at least.
    float minimumSeconds = 0.75f;
    /// Seconds after which the kit reports what is missing and hands over anyway, so start-up never hangs.
    float timeoutSeconds = 5.0f;
    /// The first launch's lesson (optional).
    engine::Ref<HowToCard> howTo;

    /// Stored data is open and audio is up in the current world.
    static bool StartupWorkDone();
    /// Nothing is stored yet: the game has never run here (or its data was wiped).
    static bool FirstLaunch();
    bool readySent() const { return m_ReadySent; }

  private:
    engine::Routine WaitUntilReady();
    void SendReady();

    bool m_ReadySent = false;
};
