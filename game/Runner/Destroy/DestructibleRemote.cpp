/*
 * Collapses a structure when something enters its trigger. OnTriggerEnter does all the immediate
 * work in one go: it swaps the intact object for a broken copy, sets off the explosions and
 * switches on the destruction zone. Two coroutines then run side by side on this object: one
 * switches the zone off after destructionTime, the other waits for the pieces to settle, sinks
 * them and finally destroys the object itself.
 */
#include "game/Runner/Destroy/DestructibleRemote.h"

#include "game/Runner/Destroy/BrokenCopy.h"
#include "game/Runner/Destroy/DebrisBudget.h"
#include "game/Runner/Destroy/PieceSinker.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/GameManager.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Renderer.h"

using RizevOderer::Runner::EnemyController;
using RizevOderer::Runner::GameManager;

void DestructibleRemote::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, BrokenPrefab);
    BR_FIELD(v, PrefabToDestroy);
    BR_FIELD(v, parentPrefab);
    BR_FIELD(v, explosivePoint1);
    BR_FIELD(v, explosivePoint2);
    BR_FIELD(v, explosion);
    BR_FIELD(v, destructionTime);
    BR_FIELD(v, destructionZone);
    BR_FIELD(v, PieceFadeSpeed);
    BR_FIELD(v, PieceDestroyDelay);
    BR_FIELD(v, PieceSleepCheckDelay);
}

void DestructibleRemote::Awake() { Rigidbody = GetComponent<engine::Rigidbody>(); }

void DestructibleRemote::OnTriggerEnter(engine::Collider&) {
    // The first collider is disabled below; a second entry reported in the same step is ignored too.
    if (m_Collapsed) return;
    // Set before any other work, so the collapse happens once for the life of the object,
    // whichever collider came in; nothing here sets it back.
    m_Collapsed = true;
    if (GameManager* gm = GameManager::Instance()) gm->RemoveEnemy(GetComponent<EnemyController>());
    engine::Color colour = BrokenCopy::EnemyColour(Rigidbody ? &Rigidbody->gameObject() : nullptr);
    // The object itself must stay, as both coroutines run on it; only its collider and renderer
    // go.
    if (auto* col = GetComponent<engine::Collider>()) col->SetEnabled(false);
    if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(false);
    if (PrefabToDestroy) engine::Object::Destroy(PrefabToDestroy.Get());
    // The copy takes the place and rotation of parentPrefab when one is set, and otherwise those
    // of the trigger's own object, which need not stand where the structure does.
    engine::Vector3 at = parentPrefab ? parentPrefab->transform().position() : transform().position();
    engine::Quaternion rot = parentPrefab ? parentPrefab->transform().rotation() : transform().rotation();
    std::vector<engine::Ref<engine::Rigidbody>> pieces;
    if (engine::GameObject* copy = engine::Instantiate(BrokenPrefab, at, rot)) {
        // The intact bridge is still there until the end of the frame: its parts are what breaks.
        BrokenCopy::CutFrom(*copy, PrefabToDestroy ? *PrefabToDestroy.Get() : gameObject());
        BrokenCopy::ApplyColour(*copy, colour);
        pieces = BrokenCopy::Pieces(*copy);
        DebrisBudget::Add(*copy, PieceFadeSpeed);
    }
    StartCoroutine(FadeOutRigidBodies(pieces), "FadeOutRigidBodies");
    if (explosivePoint1) engine::Instantiate(explosion, explosivePoint1->position(), explosivePoint1->rotation());
    if (explosivePoint2) engine::Instantiate(explosion, explosivePoint2->position(), explosivePoint2->rotation());
    // The zone is enabled only for the collapse; DisableZoneDestruction ends it.
    if (destructionZone) destructionZone->SetEnabled(true);
    StartCoroutine(DisableZoneDestruction(), "DisableZoneDestruction");
}

engine::Routine DestructibleRemote::DisableZoneDestruction() {
    co_await engine::WaitForSeconds{destructionTime};
    if (destructionZone) destructionZone->SetEnabled(false);
}

engine::Routine DestructibleRemote::FadeOutRigidBodies(std::vector<engine::Ref<engine::Rigidbody>> pieces) {
    // Counts down from the number of pieces. At each check every sleeping piece takes off 1,
    // including those already counted at an earlier check. With 4 pieces, 1 asleep at the first
    // check leaves 3, and 3 asleep at the second leaves 0 and ends the wait. Without pieces the
    // loop is skipped.
    float counter = static_cast<float>(pieces.size());
    while (counter > 0.0f) {
        co_await engine::WaitForSeconds{PieceSleepCheckDelay};
        int asleep = 0;
        for (auto& p : pieces)
            if (p && p->IsSleeping()) ++asleep;
        counter -= static_cast<float>(asleep);
        // Pieces removed by something else can never fall asleep; count them as resting.
        for (auto& p : pieces)
            if (!p) counter -= 1.0f;
    }
    // This delay starts only once the pieces have settled, so the wreck lies still for a while
    // before it sinks.
    co_await engine::WaitForSeconds{PieceDestroyDelay};
    PieceSinker sinker(pieces);
    co_await sinker.Sink(PieceFadeSpeed);
    // Pieces that the debris budget has already removed read as empty here. This object comes
    // last, because the routine is running on it.
    for (auto& r : sinker.renderers())
        if (r) engine::Object::Destroy(&r->gameObject());
    engine::Object::Destroy(&gameObject());
}
