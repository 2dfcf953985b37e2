#include "game/Runner/Gate.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/Runner/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace RizevOderer::Runner {

namespace {
/// a / b, capped at 1; 1 when the ratio has no meaning (a zero or non-finite size).
float ShrinkRatio(float a, float b) {
    float r = a / b;
    return std::isfinite(r) && r > 0.0f ? std::min(r, 1.0f) : 1.0f;
}
} // namespace

void Gate::Fields(engine::FieldVisitor& v) {
    Spawnable::Fields(v);
    BR_FIELD(v, m_GateType);
    BR_FIELD(v, m_Value);
    BR_FIELD(v, m_Text);
}

void Gate::Awake() {
    Spawnable::Awake();
    if (m_Text) m_TextInitialScale = m_Text->localScale();
}

void Gate::SetScale(engine::Vector3 scale) {
    // A gate without a label takes the scale too, so that a level's entry looks as it was laid out.
    if (engine::RectTransform* text = m_Text.Get())
        text->SetLocalScale(engine::Vector3(m_TextInitialScale.x * ShrinkRatio(scale.y, scale.x),
                                            m_TextInitialScale.y * ShrinkRatio(scale.x, scale.y),
                                            m_TextInitialScale.z));
    transform().SetLocalScale(scale);
}

void Gate::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(k_PlayerTag) || m_Applied) return;
    if (PlayerController* player = PlayerController::Instance()) {
        switch (m_GateType) {
        case GateType::ChangeSpeed:
            player->AdjustSpeed(m_Value);
            break;
        case GateType::ChangeSize:
            player->AdjustScale(m_Value);
            break;
        }
    }
    m_Applied = true;
}

} // namespace RizevOderer::Runner
