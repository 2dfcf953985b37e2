#include "Runner/RotateItems.h"

#include "Runner/PlayerController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"

using RizevOderer::Runner::PlayerController;

engine::Ref<RotateItems> RotateItems::instance;

void RotateItems::Fields(engine::FieldVisitor& v) {
    v.Field("UIRotator", UIRotator);
    v.Field("rectRotator", rectRotator);
    v.Field("rectLast", rectLast);
    v.Field("porcVelocidad", porcVelocidad);
    v.Field("listPowers", listPowers);
    v.Field("listImages", listImages);
    v.Field("itemTime", itemTime);
    v.Field("_audio", _audio);
    v.Field("_spinClip", _spinClip);
    v.Field("_grantClip", _grantClip);
}

engine::Vector3 RotateItems::ReferencePoint(const engine::RectTransform& rect) {
    return rect.TransformPoint(rect.position());
}

void RotateItems::Start() {
    instance = this;
    if (rectLast) posLast = ReferencePoint(*rectLast);
    if (rectRotator) posRotator = ReferencePoint(*rectRotator);
    desplazamiento = (posRotator.y - posLast.y) * porcVelocidad;
    if (rectRotator) initPosRotator = rectRotator->position();
}

void RotateItems::StartRotator() {
    if (UIRotator) UIRotator->SetActive(true);
    indexElegido = engine::Random::Range(0, static_cast<int>(listPowers.size()));
    if (rectLast && indexElegido >= 0 && static_cast<size_t>(indexElegido) < listImages.size())
        if (auto* img = rectLast->gameObject().GetComponent<engine::Image>())
            img->SetSprite(listImages[static_cast<size_t>(indexElegido)]);
    if (_audio && _spinClip) _audio->PlayOneShot(_spinClip);
    StartCoroutine(RotatorManager(), "RotatorManager");
}

engine::Routine RotateItems::RotatorManager() {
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
    if (indexElegido < 0 || static_cast<size_t>(indexElegido) >= listPowers.size()) return;
    const std::string& key = listPowers[static_cast<size_t>(indexElegido)];
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    if (key == "Triple") player->TripleWeapon(itemTime);
    else if (key == "Granada") player->GrenadeWeapon(itemTime);
    else if (key == "Escudo") player->Shield(itemTime);
    else return;
    granted.push_back(key);
    if (_audio && _grantClip) _audio->PlayOneShot(_grantClip);
}

void RotateItems::DeactivateRotator() {
    if (UIRotator) UIRotator->SetActive(false);
}
