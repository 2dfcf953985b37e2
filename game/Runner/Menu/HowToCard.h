#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/RectTransform.h"

#include <vector>

/// The first launch's lesson on the start-up card: a finger presses, drags back and lets go, the arc
/// that drag would draw grows with it, and a ball flies along it; one line says how. It shows for
/// `seconds` of unscaled time or until tapped, whichever comes first. Everything follows the time
/// since it began, so it plays alike at any frame rate. While it plays, `hideWhilePlaying` is hidden:
/// the card waits for the player, so nothing may be drawn over it (the splash's "Loading...").
class HowToCard : public engine::Component, public engine::IPointerDownHandler {
  public:
    BR_COMPONENT(HowToCard)
    void Fields(engine::FieldVisitor& v) override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    /// Shows the card and starts its clock.
    void Play();
    /// Shown long enough, or tapped.
    bool finished() const { return m_Tapped || !(m_Elapsed < seconds); }
    bool tapped() const { return m_Tapped; }

    engine::Ref<engine::RectTransform> finger;
    /// The arc's dots, from the cannon outwards.
    std::vector<engine::Ref<engine::RectTransform>> dots;
    engine::Ref<engine::RectTransform> ball;
    engine::Ref<engine::RectTransform> ring;
    /// Objects hidden from the moment the card shows.
    std::vector<engine::Ref<engine::GameObject>> hideWhilePlaying;
    /// Where the cannon is, and where the finger presses, in the parent's units.
    engine::Vector2 cannon{0.0f, -60.0f};
    engine::Vector2 press{0.0f, -170.0f};
    /// The drag back at full pull, and where that pull sends the shot (opposite ways).
    engine::Vector2 drag{-90.0f, -150.0f};
    engine::Vector2 reach{200.0f, 420.0f};
    /// Seconds the card shows at most (a player who never taps reads it this long), and of one press,
    /// drag, let go and flight.
    float seconds = 8.0f;
    float cycleSeconds = 1.5f;

    /// The pull (0..1) at a moment of a cycle (0..1): it grows while the finger drags, then is let go.
    static float PullAt(float phase);
    /// A point of the arc a pull draws, `t` from the cannon (0) to the landing (1).
    engine::Vector2 ArcPoint(float pull, float t) const;

  private:
    void Show(float phase);
    static void Place(engine::RectTransform* r, engine::Vector2 at, float alpha, float scale = 1.0f);

    float m_Elapsed = 0.0f;
    bool m_Playing = false;
    bool m_Tapped = false;
};
