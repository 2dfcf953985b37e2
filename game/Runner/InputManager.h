#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class Cannon;

namespace RizevOderer::Runner {

/// Reads the first touch each frame: dragging turns the three aim pivots against the finger and
/// redraws the arc; lifting fires and snaps the aim back.
class InputManager : public engine::Component {
  public:
    BR_COMPONENT(InputManager)
    void Fields(engine::FieldVisitor& v) override;

    static InputManager* Instance() { return s_Instance.Get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Degrees per pixel of finger movement per second of frame time.
    float m_InputSensitivity = 1.5f;
    engine::Ref<engine::Transform> apuntar1;
    engine::Ref<engine::Transform> apuntar2;
    engine::Ref<engine::Transform> apuntar3;
    engine::Ref<Cannon> _cannon;

    engine::Vector3 rotacionInicial1;
    engine::Vector3 rotacionInicial2;
    engine::Vector3 rotacionInicial3;
    bool m_HasInput = false;
    engine::Vector3 m_InputPosition;
    engine::Vector3 m_PreviousInputPosition;

  private:
    void RotatePivots(engine::Vector3 euler);
    /// Whether a press at this screen point lands on a usable button of a flow screen.
    static bool OnScreenButton(engine::Vector2 position);
    /// The finger that came down on such a button; -1 when none.
    int m_ButtonFinger = -1;
    static engine::Ref<InputManager> s_Instance;
};

} // namespace RizevOderer::Runner
