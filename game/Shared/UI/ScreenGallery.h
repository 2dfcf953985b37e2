#pragma once
#include "engine/core/Component.h"

namespace RizevOderer::Gameplay {

/// Shows every view of the UI manager in turn, in hierarchy order, each for a while, with sample values
/// on the HUD and the level-complete screen: a place to look at all the flow's screens at once (and to
/// take their pictures) without playing through the flow. Not used by the flow itself.
class ScreenGallery : public engine::Component {
  public:
    BR_COMPONENT(ScreenGallery)
    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    /// Seconds of game time each view stays.
    float m_SecondsPerView = 1.0f;
    int m_SampleGold = 0;
    float m_SampleXp = 0.0f;
    int m_SampleStars = 0;

    /// The index of the view shown last; -1 before the first.
    int ShownIndex() const { return m_Shown; }

  private:
    float m_Elapsed = 0.0f;
    int m_Shown = -1;
};

} // namespace RizevOderer::Gameplay
