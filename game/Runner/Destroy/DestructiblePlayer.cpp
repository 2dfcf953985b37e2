/*
 * Replaces the player's runner with a wreck in its own colour and then reports the lost race.
 * Unlike the other breaking classes it starts no fade-out: the wreck is handed to DebrisBudget,
 * which sinks it only when newer copies need the room.
 */
#include "game/Runner/Destroy/DestructiblePlayer.h"

#include "game/Runner/Destroy/BrokenCopy.h"
#include "game/Runner/Destroy/DebrisBudget.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/PlayerController.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using RizevOderer::Runner::GameManager;
using RizevOderer::Runner::PlayerController;

void DestructiblePlayer::Fields(engine::FieldVisitor& v) { BR_FIELD(v, BrokenPrefab); }

void DestructiblePlayer::Awake() { Rigidbody = GetComponent<engine::Rigidbody>(); }

// The ocean has to be detached before the runner's object is destroyed further down, since
// children go with their parent.
void DestructiblePlayer::Explode(engine::Vector3) {
    // The ocean may hang below the runner (it follows it); keep it where it is.
    if (engine::GameObject* ocean = engine::GameObject::Find("Ocean")) ocean->transform().SetParent(nullptr, true);
    // Black stands for "no colour": if the player, its renderer or its material is absent,
    // ApplyColour leaves the wreck as its template has it.
    engine::Color colour = engine::Color::Black();
    if (PlayerController* player = PlayerController::Instance())
        if (player->renderer)
            if (auto m = player->renderer->material()) colour = m->color;
    if (auto* col = GetComponent<engine::Collider>()) col->SetEnabled(false);
    if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(false);
    if (engine::GameObject* copy = engine::Instantiate(BrokenPrefab, transform().position(), transform().rotation())) {
        BrokenCopy::CutFrom(*copy, gameObject());
        BrokenCopy::ApplyColour(*copy, colour);
        DebrisBudget::Add(*copy, DebrisBudget::k_FadeSpeed);
    }
    // Destruction takes effect at the end of the frame, so the call to Lose still runs on a live
    // object.
    if (Rigidbody) engine::Object::Destroy(&Rigidbody->gameObject());
    if (GameManager* gm = GameManager::Instance()) gm->Lose();
}
