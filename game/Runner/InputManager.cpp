/*
 * Turns the first touch of each frame into aiming and firing. Start records the pivots' rest
 * angles; Update then tells a button press from an aiming drag, turns the pivots by the finger's
 * movement since the last frame, and on release fires the cannon and restores the rest angles.
 * Update works only while a PlayerController instance exists, and has that player cancel its
 * movement whenever no finger is aiming.
 */
#include "game/Runner/InputManager.h"

#include "game/Core/Singleton/ClaimInstance.h"
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/Core/UI/View.h"

namespace RizevOderer::Runner {

engine::Ref<InputManager> InputManager::s_Instance;

void InputManager::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_InputSensitivity);
    BR_FIELD(v, apuntar1);
    BR_FIELD(v, apuntar2);
    BR_FIELD(v, apuntar3);
    BR_FIELD(v, _cannon);
}

void InputManager::Awake() {
    if (!Core::ClaimInstance(s_Instance, this)) return;
}

void InputManager::Start() {
    // The rest angles are read once, so the pivots must already stand at their neutral aim here;
    // each release returns them to these values.
    if (apuntar1) rotacionInicial1 = apuntar1->eulerAngles();
    if (apuntar2) rotacionInicial2 = apuntar2->eulerAngles();
    if (apuntar3) rotacionInicial3 = apuntar3->eulerAngles();
}

void InputManager::OnEnable() { engine::Input::EnableTouchTracking(); }
void InputManager::OnDisable() { engine::Input::DisableTouchTracking(); }

void InputManager::RotatePivots(engine::Vector3 euler) {
    if (apuntar1) apuntar1->Rotate(euler, engine::Space::Self);
    if (apuntar2) apuntar2->Rotate(euler, engine::Space::Self);
    if (apuntar3) apuntar3->Rotate(euler, engine::Space::Self);
}

// Only the first graphic hit is judged, so one listed ahead of a button masks it. The button may
// be a parent of that graphic, and a press on a non-interactable button counts as aiming.
bool InputManager::OnScreenButton(engine::Vector2 position) {
    engine::World* world = engine::World::Current();
    auto* ui = world ? world->GetSystem<engine::UiSystem>() : nullptr;
    if (!ui) return false;
    std::vector<engine::Graphic*> hits = ui->RaycastAll(position);
    if (hits.empty()) return false;
    engine::GameObject& top = hits.front()->gameObject();
    auto* selectable = top.GetComponentInParent<engine::Selectable>();
    return selectable && selectable->isActiveAndEnabled() && selectable->interactable() &&
           top.GetComponentInParent<Core::View>();
}

void InputManager::Update() {
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    const auto& touches = engine::Input::touches();
    // A finger that came down on a screen's button (the pause button, a card's button) presses that
    // button; it neither aims nor fires, for as long as it stays down.
    if (!touches.empty() && touches.front().phase == engine::TouchPhase::Began)
        m_ButtonFinger = OnScreenButton(touches.front().position) ? touches.front().fingerId : -1;
    else if (touches.empty() || touches.front().fingerId != m_ButtonFinger)
        m_ButtonFinger = -1;
    bool touching = !touches.empty() && touches.front().fingerId != m_ButtonFinger;
    float dt = engine::Time::deltaTime();
    if (touching) {
        const engine::Touch& first = touches.front();
        m_InputPosition = {first.position.x, first.position.y, 0.0f};
        // A new drag starts from its own first point; otherwise the jump from the last stored
        // position would turn the pivots at once.
        if (!m_HasInput) m_PreviousInputPosition = m_InputPosition;
        m_HasInput = true;
        if (_cannon) _cannon->Proyecta();
        // With a sensitivity of 1.5 and a frame of 0.02 s, a drag of 10 pixels to the right gives
        // -10 * 0.02 * 1.5 = -0.3 degrees about y.
        if (m_InputPosition.x != m_PreviousInputPosition.x)
            RotatePivots({0.0f, (m_PreviousInputPosition.x - m_InputPosition.x) * dt * m_InputSensitivity, 0.0f});
        if (m_InputPosition.y != m_PreviousInputPosition.y)
            RotatePivots({(m_InputPosition.y - m_PreviousInputPosition.y) * dt * m_InputSensitivity, 0.0f, 0.0f});
    } else {
        m_HasInput = false;
    }
    // The shot goes off before the pivots are reset, while they still hold the dragged angles.
    // m_HasInput stays true in this frame, so the cancel below waits for a later one.
    if (touching && touches.front().phase == engine::TouchPhase::Ended) {
        if (_cannon) _cannon->Dispara();
        if (apuntar1) apuntar1->SetEulerAngles(rotacionInicial1);
        if (apuntar2) apuntar2->SetEulerAngles(rotacionInicial2);
        if (apuntar3) apuntar3->SetEulerAngles(rotacionInicial3);
        if (_cannon) _cannon->QuitaProyecta();
    }
    // The runner may be gone after a shot (a trap), so ask again.
    if (!m_HasInput)
        if (PlayerController* p = PlayerController::Instance()) p->CancelMovement();
    m_PreviousInputPosition = m_InputPosition;
}

} // namespace RizevOderer::Runner
