/*
 * Takes damage for an object with hit points and, once they run out, swaps it for a broken copy
 * whose pieces are flung away, sink and vanish. Explode either shows a hit or hands over to Break.
 * Break updates the race, hides the object, builds and pushes the copy, then starts
 * FadeOutRigidBodies. The hidden object stays alive during the fade because it runs that
 * coroutine, which removes it last.
 */
#include "game/Runner/Destroy/Destructible.h"

#include "game/Runner/Destroy/BrokenCopy.h"
#include "game/Runner/Destroy/DebrisBudget.h"
#include "game/Runner/Destroy/PieceSinker.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/Lanzador/HitFeedback.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/RotateItems.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"

using RizevOderer::Runner::EnemyController;
using RizevOderer::Runner::GameManager;
using RizevOderer::Runner::PlayerController;

void Destructible::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, BrokenPrefab);
    BR_FIELD(v, PieceFadeSpeed);
    BR_FIELD(v, PieceDestroyDelay);
    BR_FIELD_IN(v, life, 1, 1000000);
    BR_FIELD(v, imageLife);
}

// Not part of the loaded fields, so it is looked up here; it stays null on objects without a body,
// which Break checks for.
void Destructible::Awake() { Rigidbody = GetComponent<engine::Rigidbody>(); }

void Destructible::Explode(engine::Vector3 explosionPos, float explosionForce, float explosiveRadius, int speed,
                           int damage) {
    // With life 3, a hit of 1 leaves 2 and returns early; a hit of 3 leaves 0 and breaks the
    // object.
    life = life - damage;
    if (life >= 1) {
        if (auto* enemy = GetComponent<EnemyController>())
            if (enemy->m_Animator) enemy->m_Animator->SetTrigger("Hit");
        // The bar counts in thirds: life 2 fills it to about 0.67.
        if (imageLife) imageLife->SetFillAmount(static_cast<float>(life) / 3.0f);
        if (HitFeedback* feedback = HitFeedback::Registered()) feedback->Hit(gameObject());
        return;
    }
    Break(explosionPos, explosionForce, explosiveRadius, speed);
}

void Destructible::Break(engine::Vector3 explosionPos, float explosionForce, float explosiveRadius, int speed) {
    ++breaks;
    EnemyController* enemy = GetComponent<EnemyController>();
    if (enemy) enemy->hasDied();
    if (gameObject().layer() == 8)
        if (RotateItems* roulette = RotateItems::instance.Get()) roulette->StartRotator();
    if (GameManager* gm = GameManager::Instance()) gm->RemoveEnemy(enemy);
    if (PlayerController* player = PlayerController::Instance()) {
        if (speed == -1)
            player->SpeedDown();
        else if (speed == 1)
            player->SpeedUp();
    }
    // Falls back to opaque black, which ApplyColour takes as "leave the materials alone".
    engine::Color colour = BrokenCopy::EnemyColour(Rigidbody ? &Rigidbody->gameObject() : nullptr);
    if (auto* col = GetComponent<engine::Collider>()) col->SetEnabled(false);
    if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(false);

    engine::GameObject* copy = engine::Instantiate(BrokenPrefab, transform().position(), transform().rotation());
    std::vector<engine::Ref<engine::Rigidbody>> pieces;
    if (copy) {
        // Cutting comes first because it adds parts to the copy; colouring or collecting pieces
        // earlier would miss them.
        BrokenCopy::CutFrom(*copy, gameObject());
        BrokenCopy::ApplyColour(*copy, colour);
        pieces = BrokenCopy::Pieces(*copy);
        DebrisBudget::Add(*copy, PieceFadeSpeed);
    }
    if (HitFeedback* feedback = HitFeedback::Registered()) {
        // An opponent's knock-out is reported even without a copy, while other objects need one to
        // show the hit on.
        if (enemy)
            feedback->KnockedOut(copy, feedback->PopPoint(gameObject()));
        else if (copy)
            feedback->Hit(*copy);
    }
    // Held as Refs so that a collider destroyed during the pushes reads as null and is skipped.
    std::vector<engine::Ref<engine::Collider>> inRange;
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(explosionPos, k_PushSearchRadius, engine::LayerMask::Everything()))
        inRange.emplace_back(c);
    for (auto& c : inRange) {
        if (!c) continue;
        if (auto* rb = c->gameObject().GetComponent<engine::Rigidbody>())
            rb->AddExplosionForce(explosionForce, explosionPos, explosiveRadius, 3.0f);
    }
    // The fresh pieces have no colliders in the simulation before the next step, so they are pushed
    // directly as well (once each), as if the search had found them.
    for (auto& p : pieces)
        if (p) {
            // A piece the search already found is left out here, or it would be pushed twice.
            bool seen = false;
            for (auto& c : inRange)
                if (c && c->attachedRigidbody() == p.Get()) seen = true;
            if (!seen) p->AddExplosionForce(explosionForce, explosionPos, explosiveRadius, 3.0f);
        }
    StartCoroutine(FadeOutRigidBodies(pieces), "FadeOutRigidBodies");
    engine::Scene* active = engine::World::Current()->activeScene();
    if (active && active->name() == "RunnerLevelEditor" && Rigidbody) engine::Object::Destroy(&Rigidbody->gameObject());
}

// Takes the list by value: the coroutine outlives Break, whose local vector a reference would
// leave dangling.
engine::Routine Destructible::FadeOutRigidBodies(std::vector<engine::Ref<engine::Rigidbody>> pieces) {
    co_await engine::WaitForSeconds{PieceDestroyDelay};
    PieceSinker sinker(pieces);
    co_await sinker.Sink(PieceFadeSpeed);
    // Removes the parents of the sunk renderers, then any pieces still left, and the object itself
    // last.
    for (auto& r : sinker.renderers())
        if (r && r->transform().parent()) engine::Object::Destroy(&r->transform().parent()->gameObject());
    for (auto& p : pieces)
        if (p) engine::Object::Destroy(&p->gameObject());
    engine::Object::Destroy(&gameObject());
}
