#include "game/Runner/Menu/HowToCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace {
/// Parts of a cycle: the drag ends, the ball lands, the cycle ends.
constexpr float k_LetGo = 0.5f;
constexpr float k_Landed = 0.85f;

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
} // namespace

void HowToCard::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, finger);
    BR_FIELD(v, dots);
    BR_FIELD(v, ball);
    BR_FIELD(v, ring);
    BR_FIELD(v, hideWhilePlaying);
    BR_FIELD(v, cannon);
    BR_FIELD(v, press);
    BR_FIELD(v, drag);
    BR_FIELD(v, reach);
    BR_FIELD_IN(v, seconds, 0.0f, 30.0f);
    BR_FIELD_IN(v, cycleSeconds, 0.1f, 30.0f);
}

void HowToCard::Play() {
    m_Elapsed = 0.0f;
    m_Tapped = false;
    m_Playing = true;
    gameObject().SetActive(true);
    for (auto& other : hideWhilePlaying)
        if (other) other->SetActive(false);
    Show(0.0f);
}

void HowToCard::OnPointerDown(engine::PointerEventData&) {
    if (m_Playing) m_Tapped = true;
}

void HowToCard::Update() {
    if (!m_Playing) return;
    // Unscaled: a stopped game clock must not hold the start-up.
    m_Elapsed += engine::Time::unscaledDeltaTime();
    Show(std::fmod(m_Elapsed, cycleSeconds) / cycleSeconds);
}

float HowToCard::PullAt(float phase) {
    if (phase < 0.1f) return 0.0f;
    if (phase < k_LetGo) return EaseOut((phase - 0.1f) / (k_LetGo - 0.1f));
    return 1.0f;
}

engine::Vector2 HowToCard::ArcPoint(float pull, float t) const {
    engine::Vector2 land{cannon.x + reach.x * pull, cannon.y + reach.y * pull};
    // A throw seen from behind: the path bows a little up the screen, most in its middle.
    float bow = 4.0f * t * (1.0f - t) * 0.1f * reach.y * pull;
    return {cannon.x + (land.x - cannon.x) * t, cannon.y + (land.y - cannon.y) * t + bow};
}

void HowToCard::Show(float phase) {
    float pull = PullAt(phase);
    bool held = phase >= 0.1f && phase < k_LetGo;
    // The finger: rests, presses (a little smaller), drags back, lifts away and comes back.
    engine::Vector2 at{press.x + drag.x * pull, press.y + drag.y * pull};
    float lift = phase < k_LetGo ? 0.0f : std::min(1.0f, (phase - k_LetGo) / 0.15f);
    if (phase >= k_Landed) {
        float back = (phase - k_Landed) / (1.0f - k_Landed);
        at = {at.x + (press.x - at.x) * back, at.y + (press.y - at.y) * back};
        lift = 1.0f - back;
    }
    Place(finger.Get(), {at.x + 20.0f * lift, at.y + 30.0f * lift}, 1.0f - 0.6f * lift, held ? 0.9f : 1.0f);
    // The arc the drag draws, shown while the finger is down.
    for (size_t i = 0; i < dots.size(); ++i) {
        float t = static_cast<float>(i + 1) / static_cast<float>(dots.size());
        // Farther dots are smaller and fainter, as the arc in the race runs away from the camera.
        Place(dots[i].Get(), ArcPoint(pull, t), held && pull > 0.05f ? 1.0f - 0.4f * t : 0.0f, 1.0f - 0.45f * t);
    }
    // Let go: the ball flies the drawn arc to the ring.
    bool flying = phase >= k_LetGo && phase < k_Landed;
    float t = flying ? (phase - k_LetGo) / (k_Landed - k_LetGo) : 0.0f;
    Place(ball.Get(), ArcPoint(1.0f, t), flying ? 1.0f : 0.0f);
    Place(ring.Get(), ArcPoint(pull, 1.0f), pull > 0.05f && phase < k_Landed + 0.05f ? 1.0f : 0.0f);
}

void HowToCard::Place(engine::RectTransform* r, engine::Vector2 at, float alpha, float scale) {
    if (!r) return;
    r->SetAnchoredPosition(at);
    r->SetLocalScale({scale, scale, 1.0f});
    if (auto* g = r->gameObject().GetComponent<engine::Graphic>()) g->color.a = alpha;
}
