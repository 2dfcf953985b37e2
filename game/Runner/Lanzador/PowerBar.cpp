/*
 * Swings a gauge in a coroutine and turns its fill into a speed scale for the player. Start resets
 * the swing and launches the loop; OnPointerDown only sets the flag that LaunchRocket needs, and
 * neither of them stops the swing.
 */
#include "game/Runner/Lanzador/PowerBar.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/Runner/PlayerController.h"

void PowerBar::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, PowerBarMask);
    BR_FIELD(v, barChangeSpeed);
    BR_FIELD(v, maxPowerBarValue);
    BR_FIELD(v, pushUI);
}

void PowerBar::Start() {
    currentPowerBarValue = 0.0f;
    powerIsIncreasing = true;
    PowerBarON = true;
    StartCoroutine(UpdatePowerBar(), "UpdatePowerBar");
}

engine::Routine PowerBar::UpdatePowerBar() {
    while (PowerBarON) {
        // The decrease is tested first, so the turn at the bottom happens within one step and the
        // gauge never shows 0 once it swings.
        if (!powerIsIncreasing) {
            // With the defaults a value of 1 drops to 0, turns, and is back at 1 within this step,
            // so the lowest fill shown while swinging is 0.01.
            currentPowerBarValue -= barChangeSpeed;
            if (currentPowerBarValue <= 0.0f) powerIsIncreasing = true;
        }
        if (powerIsIncreasing) {
            currentPowerBarValue += barChangeSpeed;
            // The top has no such skip: 100 is shown as a full gauge, and the next step shows 99.
            if (currentPowerBarValue >= maxPowerBarValue) powerIsIncreasing = false;
        }
        if (engine::Image* mask = PowerBarMask.Get()) mask->SetFillAmount(currentPowerBarValue / maxPowerBarValue);
        co_await engine::WaitForSeconds{k_StepSeconds};
    }
    co_await engine::NextFrame{};
}

void PowerBar::OnPointerDown(engine::PointerEventData&) { clicked = true; }

void PowerBar::LaunchRocket() {
    if (!clicked) return;
    engine::Image* mask = PowerBarMask.Get();
    // Without a mask image the player is handed a fill of 0.
    if (auto* player = RizevOderer::Runner::PlayerController::Instance())
        player->ScaleSpeedEndGame(mask ? mask->fillAmount() : 0.0f);
    if (engine::GameObject* prompt = pushUI.Get()) prompt->SetActive(false);
}
