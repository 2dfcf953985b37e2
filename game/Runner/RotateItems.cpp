/*
 * Runs the power-up roulette from draw to reward. Start measures the strip's geometry once;
 * StartRotator then draws the index, puts the matching picture on the last slot and launches the
 * RotatorManager coroutine, which scrolls the strip and ends in Grant. The winner is therefore
 * settled before the spin begins, and indexElegido carries it through to the grant.
 */
#include "game/Runner/RotateItems.h"

#include "game/Runner/PlayerController.h"
#include "game/Runner/RaceObserver.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"

using RizevOderer::Runner::PlayerController;
using RizevOderer::Runner::RaceObserver;

engine::Ref<RotateItems> RotateItems::instance;

void RotateItems::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, UIRotator);
    BR_FIELD(v, rectRotator);
    BR_FIELD(v, rectLast);
    BR_FIELD(v, porcVelocidad);
    BR_FIELD(v, listPowers);
    BR_FIELD(v, listImages);
    BR_FIELD(v, itemTime);
    BR_FIELD(v, _audio);
    BR_FIELD(v, _spinClip);
    BR_FIELD(v, _grantClip);
}

engine::Vector3 RotateItems::ReferencePoint(const engine::RectTransform& rect) {
    return rect.TransformPoint(rect.position());
}

void RotateItems::Start() {
    instance = this;
    if (rectLast) posLast = ReferencePoint(*rectLast);
    if (rectRotator) posRotator = ReferencePoint(*rectRotator);
    // A fixed step per pass, as a share of the starting gap: reference heights 100 and 500 with
    // 0.05 give -20, so the strip moves down.
    desplazamiento = (posRotator.y - posLast.y) * porcVelocidad;
    if (rectRotator) initPosRotator = rectRotator->position();
}

void RotateItems::StartRotator() {
    if (UIRotator) UIRotator->SetActive(true);
    indexElegido = engine::Random::Range(0, static_cast<int>(listPowers.size()));
    // listImages may be shorter than listPowers; the slot then keeps its previous picture.
    if (rectLast && indexElegido >= 0 && static_cast<size_t>(indexElegido) < listImages.size())
        if (auto* img = rectLast->gameObject().GetComponent<engine::Image>())
            img->SetSprite(listImages[static_cast<size_t>(indexElegido)]);
    if (_audio && _spinClip) _audio->PlayOneShot(_spinClip);
    StartCoroutine(RotatorManager(), "RotatorManager");
}

engine::Routine RotateItems::RotatorManager() {
    // posRotator stays as measured in Start while rectLast is read afresh. Only rectRotator is
    // moved, so rectLast has to move along with it for the loop to end.
    while (rectLast && rectRotator && ReferencePoint(*rectLast).y > posRotator.y) {
        engine::Vector2 p = rectRotator->anchoredPosition();
        p.y += desplazamiento;
        rectRotator->SetAnchoredPosition(p);
        co_await engine::WaitForSeconds{engine::Time::deltaTime()};
    }
    if (rectLast) rectLast->SetPosition(initPosRotator);
    Grant();
}

void RotateItems::Grant() {
    // Covers an empty listPowers, where no index is valid.
    if (indexElegido < 0 || static_cast<size_t>(indexElegido) >= listPowers.size()) return;
    const std::string& key = listPowers[static_cast<size_t>(indexElegido)];
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    if (key == "Triple")
        player->TripleWeapon(itemTime);
    else if (key == "Granada")
        player->GrenadeWeapon(itemTime);
    else if (key == "Escudo")
        player->Shield(itemTime);
    else
        return;
    // Reached only when a power-up was given; an unknown key has already returned without notice
    // or chime.
    if (auto* observer = RaceObserver::Current()) observer->PowerUpGranted(key);
    if (_audio && _grantClip) _audio->PlayOneShot(_grantClip);
}

void RotateItems::DeactivateRotator() {
    if (UIRotator) UIRotator->SetActive(false);
}
