#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/IPointerDownHandler.h"

namespace engine {
class Image;
}

/// The end-of-race gauge: its fill swings between nearly empty and full; once pressed, each launch
/// hands the fill shown at that moment to the runner's final dash.
class PowerBar : public engine::Component, public engine::IPointerDownHandler {
  public:
    BR_COMPONENT(PowerBar)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    /// Bound in scene data; does nothing until the bar has been pressed.
    void LaunchRocket();

    /// The gauge; its fill amount (0..1) shows the power.
    engine::Ref<engine::Image> PowerBarMask;
    /// Change of the value per swing step (one step every 0.02 s, at least one frame).
    float barChangeSpeed = 1.0f;
    /// Value of a full gauge.
    float maxPowerBarValue = 100.0f;
    /// The prompt, hidden once the dash is launched.
    engine::Ref<engine::GameObject> pushUI;

    float currentPowerBarValue = 0.0f;
    bool powerIsIncreasing = true;
    /// The swing runs while this is true.
    bool PowerBarON = true;
    /// The bar has been pressed at least once.
    bool clicked = false;

    static constexpr float k_StepSeconds = 0.02f;

  private:
    engine::Routine UpdatePowerBar();
};
