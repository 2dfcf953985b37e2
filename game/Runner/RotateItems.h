#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

/// The power-up roulette: a strip of images scrolls until the drawn power-up reaches the window,
/// then the player's runner gets it for itemTime seconds.
class RotateItems : public engine::Component {
  public:
    BR_COMPONENT(RotateItems)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    /// Draws a power-up, shows the panel and starts the spin.
    void StartRotator();
    /// Hides the panel.
    void DeactivateRotator();

    /// A rectangle's reference point: its world position carried once more through its own mapping.
    static engine::Vector3 ReferencePoint(const engine::RectTransform& rect);

    static engine::Ref<RotateItems> instance;

    engine::Ref<engine::GameObject> UIRotator;
    engine::Ref<engine::RectTransform> rectRotator;
    engine::Ref<engine::RectTransform> rectLast;
    float porcVelocidad = 0.05f;
    std::vector<std::string> listPowers;
    /// The picture of each slot (sprite names), in the order of listPowers.
    std::vector<std::string> listImages;
    float itemTime = 5.0f;

    engine::Vector3 posLast;
    engine::Vector3 posRotator;
    engine::Vector3 initPosRotator;
    float desplazamiento = 0.0f;
    int indexElegido = 0;

    /// Feedback: a drum roll while the strip spins, a chime at the grant.
    engine::Ref<engine::AudioSource> _audio;
    std::shared_ptr<engine::AudioClip> _spinClip;
    std::shared_ptr<engine::AudioClip> _grantClip;

  private:
    engine::Routine RotatorManager();
    void Grant();
};
