/*
 * Checks how shots, blasts, contacts and power-ups break things, reward the runner or knock it
 * out. Most tests build a target with MakeTarget and then call its reaction or a contact callback
 * directly with a made-up collision; a few let the physics bring the contact about. Results are
 * read from life and break counters and from the names of the objects left in the world, so the
 * names in the templates matter. Frames are run where the outcome depends on destruction, fading
 * or timers. The last fixture covers the roulette that draws a power-up and grants it.
 */
#include "tests/game/Runner/Lanzador/CombatFixture.h"

#include "game/Content/ShieldEffect.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Destroy/DestructiblePlayer.h"
#include "game/Runner/Destroy/DestructibleRemote.h"
#include "game/Runner/Lanzador/Ball.h"
#include "game/Runner/Lanzador/Barrel.h"
#include "game/Runner/Lanzador/Breakable.h"
#include "game/Runner/Lanzador/Grenade.h"
#include "game/Runner/RotateItems.h"

#include "engine/core/Time.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collision.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace combat_test {
namespace {

using RizevOderer::Runner::EnemyController;

/// Two pieces with bodies, colliders and renderers, in the crate material's colours.
const char* k_Pieces = R"({"name": "Broken", "children": [
  {"name": "Piece", "transform": {"position": [-0.3, 0.3, 0]}, "components": [
     {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
     {"type": "MeshFilter", "sharedMesh": "meshes/Box.json"},
     {"type": "MeshRenderer", "materials": ["materials/race/Crate.json"]}]},
  {"name": "Piece", "transform": {"position": [0.3, 0.3, 0]}, "components": [
     {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
     {"type": "MeshFilter", "sharedMesh": "meshes/Box.json"},
     {"type": "MeshRenderer", "materials": ["materials/race/Crate.json"]}]}]})";

struct Destruction : CombatFixture {
    // One copy of this template adds two objects named Piece, so the piece counts below are twice
    // the number of wrecks.
    std::shared_ptr<Template> pieces = MakeTemplate("templates/TestPieces.json", k_Pieces);
    // An empty object is enough here: bursts are counted by the name Boom.
    std::shared_ptr<Template> boom = MakeTemplate("templates/TestBoom.json", R"({"name": "Boom"})");

    Destructible* MakeTarget(const std::string& name, Vector3 at, int life = 1, Vector3 size = {1, 1, 1}) {
        GameObject* go = t.Make(name);
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        // Kinematic, so gravity and blasts don't move the target from the place the test's
        // distances are worked out from.
        rb->isKinematic = true;
        go->AddComponent<BoxCollider>()->size = size;
        auto* d = go->AddComponent<Destructible>();
        d->life = life;
        d->BrokenPrefab = pieces;
        return d;
    }
    // Makes a collision with a single contact for calling callbacks by hand, without a physics
    // step. Speed lies along z; the default zero speed and origin serve the callbacks whose
    // outcome is not tested against them.
    Collision Hit(GameObject* other, float speed = 0.0f, Vector3 point = {}) {
        Collision c;
        c.gameObject = other;
        c.relativeVelocity = {0, 0, speed};
        ContactPoint p;
        p.point = point;
        c.contacts.push_back(p);
        return c;
    }
    // This ball has no body or collider and can't meet anything by itself, so its OnCollisionEnter
    // runs just when a test calls it.
    Ball* MakeBall(bool destroyOnContact = true, int damage = 1) {
        GameObject* go = t.Make("Ball");
        auto* b = go->AddComponent<Ball>();
        b->DestroyOnContact = destroyOnContact;
        b->damage = damage;
        return b;
    }
    // True while the runner's speed-up still has time left; a RunUntil at or before the present
    // time counts as none.
    bool SpedUp() const { return runner->RunUntil() > Time::time(); }
};

TEST_F(Destruction, FlyingBallBreaksACrateAndSpeedsTheRunnerUp) {
    Physics::SetGravity({0, 0, 0});
    // The crate stands at the spawn's height with its front face at z = 5.5. A ball of radius 0.2
    // starting at z = 0.5 has 4.8 units to cover, and the 40 frames below give it 0.8 s. Gravity
    // is off so that it stays level.
    MakeTarget("Crate", {0, 1.5f, 6});
    t.RunFrames(1);
    // Press and release at the same point make a tap, which fires one ball straight ahead.
    Touch(300, 300, TouchPhase::Began);
    Touch(300, 300, TouchPhase::Ended);
    ASSERT_EQ(Count("Ball"), 1);
    t.RunFrames(40, 0.02f);
    EXPECT_EQ(Count("Ball"), 0);
    EXPECT_EQ(Count("Piece"), 2);
    // The broken crate can still be found because this is not the race scene, where it would be
    // destroyed at once.
    EXPECT_EQ(GameObject::Find("Crate")->GetComponent<Destructible>()->breaks, 1);
    EXPECT_TRUE(SpedUp());
}

TEST_F(Destruction, BallThatStaysTakesOneLifePerContactAndPushesNothing) {
    // Three lives leave room for two hits without a break, so the absence of pieces below shows
    // that a contact takes one life and no more.
    Destructible* crate = MakeTarget("Crate", {0, 0, 10}, 3);
    Ball* ball = MakeBall(false);
    ball->OnCollisionEnter(Hit(&crate->gameObject()));
    EXPECT_EQ(crate->life, 2);
    ball->OnCollisionEnter(Hit(&crate->gameObject()));
    EXPECT_EQ(crate->life, 1);
    t.RunFrames(1);
    EXPECT_EQ(Count("Ball"), 1);
    EXPECT_EQ(Count("Piece"), 0);
    // Ghosts pass without effect; objects without a destructible are ignored.
    ball->_isGhost = true;
    ball->OnCollisionEnter(Hit(&crate->gameObject()));
    EXPECT_EQ(crate->life, 1);
    ball->_isGhost = false;
    ball->OnCollisionEnter(Hit(t.Make("Rock")));
    EXPECT_EQ(crate->life, 1);
}

TEST_F(Destruction, LifeBarAndHitFlinchUntilTheThirdHitBreaks) {
    Destructible* giant = MakeTarget("Giant", {5, 0, 20}, 3);
    auto* animator = giant->gameObject().AddComponent<Animator>();
    animator->SetController(
        engine::AssetRegistry::Current()->Load<engine::AnimatorController>("animators/runner.json"));
    auto* enemy = giant->gameObject().AddComponent<EnemyController>();
    enemy->m_Animator = animator;
    GameObject* bar = t.Make("LifeBar");
    auto* image = bar->AddComponent<Image>();
    giant->imageLife = image;
    // The bar shows the life left as a share of the full life: with 3 lives, 2/3 after the first
    // hit and 1/3 after the second.
    const float fills[] = {2.0f / 3.0f, 1.0f / 3.0f};
    for (float fill : fills) {
        giant->Explode({5, 0, 19}, 100, 2, 1, 1);
        EXPECT_FLOAT_EQ(image->fillAmount(), fill);
        EXPECT_TRUE(animator->GetBool("Hit"));
        EXPECT_EQ(giant->breaks, 0);
        t.RunFrames(1);
    }
    giant->Explode({5, 0, 19}, 100, 2, 1, 1);
    EXPECT_EQ(giant->breaks, 1);
    // A huge hit breaks any life at once.
    Destructible* tough = MakeTarget("Tough", {-5, 0, 20}, 50);
    // The last argument is the life taken, and it may exceed what is left: 999 against 50 gives
    // one ordinary break.
    tough->Explode({-5, 0, 20}, 40, 5, 1, 999);
    EXPECT_EQ(tough->breaks, 1);
}

TEST_F(Destruction, BrokenCopyTakesTheOpponentsColourButACrateKeepsItsOwn) {
    Destructible* pink = MakeTarget("Pink", {3, 0, 12});
    auto* enemy = pink->gameObject().AddComponent<EnemyController>();
    auto* body = pink->gameObject().AddComponent<MeshRenderer>();
    // The opponent gets a material of its own, while the pieces of both wrecks name the same
    // material file. A tint written into that shared material would show on the crate's pieces
    // too, which the checks at the end rule out.
    body->SetMaterial(std::make_shared<Material>(Color::Hex(0xff66cc)));
    enemy->renderer = body;
    pink->Explode({3, 0, 12}, 100, 2, 1, 1);
    Destructible* crate = MakeTarget("Crate", {-3, 0, 12});
    crate->Explode({-3, 0, 12}, 100, 2, 1, 1);
    std::vector<Color> colours;
    for (auto& s : t.world.scenes())
        for (GameObject* go : s->AllObjects())
            if (go->name() == "Piece") colours.push_back(go->GetComponent<MeshRenderer>()->material()->color);
    // The indices follow the order of breaking: 0 and 1 are the opponent's pieces, 2 and 3 the
    // crate's. Swapping the two Explode calls would swap the expected colours.
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_TRUE(colours[0] == Color::Hex(0xff66cc));
    EXPECT_TRUE(colours[1] == Color::Hex(0xff66cc));
    EXPECT_FALSE(colours[2] == Color::Hex(0xff66cc));
    EXPECT_FALSE(colours[2] == Color::Black());
}

TEST_F(Destruction, PiecesFlyApartAndSinkAwayOutsideTheRaceScene) {
    Destructible* crate = MakeTarget("Crate", {0, 0.5f, 30});
    crate->Explode({0, 0.5f, 29}, 500, 10, 0, 1);
    t.RunFrames(5, 0.02f);
    float speed = 0;
    for (auto& s : t.world.scenes())
        for (GameObject* go : s->AllObjects())
            if (go->name() == "Piece") speed += go->GetComponent<Rigidbody>()->velocity().Magnitude();
    EXPECT_GT(speed, 1.0f);
    EXPECT_FALSE(SpedUp()); // speed code 0 changes nothing
    // Not the race scene: the fading routine runs to its end, about 5 + 1 / 0.25 s later.
    t.RunFrames(8 * 50, 0.02f);
    // 0.1 s and then 8 s have passed, short of the roughly 9 s the fade takes, so wreck and crate
    // are both still there. The next 2 s bring the total to 10.1 s, past its end.
    EXPECT_EQ(Count("Piece"), 2);
    EXPECT_EQ(Count("Crate"), 1);
    t.RunFrames(2 * 50, 0.02f);
    EXPECT_EQ(Count("Piece"), 0);
    EXPECT_EQ(Count("Broken"), 0);
    EXPECT_EQ(Count("Crate"), 0);
}

TEST_F(Destruction, InTheRaceSceneTheObjectGoesAtOnceAndThePiecesStay) {
    Scene& race = t.world.CreateScene("RunnerLevelEditor");
    // The scene has to be active under this name before the crate breaks, or the crate would stay
    // until its fade ended.
    t.world.SetActiveScene(race);
    Destructible* crate = MakeTarget("Crate", {0, 0.5f, 30});
    crate->Explode({0, 0.5f, 29}, 100, 2, 1, 1);
    t.RunFrames(1);
    EXPECT_EQ(Count("Crate"), 0);
    // 20 s is more than twice the length of the fade, so pieces still present now were never going
    // to fade.
    t.RunFrames(20 * 50, 0.02f);
    EXPECT_EQ(Count("Piece"), 2);
}

TEST_F(Destruction, GrenadeHitsEverythingWithinFiveUnits) {
    // The grenade goes off at the origin. The nearest face of this unit box is 3.5 away and that
    // of the far one 6, on either side of the five-unit reach. Two lives let a hit show as a lost
    // life, not a break.
    Destructible* near = MakeTarget("Near", {4, 0, 0}, 2);
    Destructible* far = MakeTarget("Far", {6.5f, 0, 0}, 2);
    // A frame passes so that the new colliders have joined the simulation before the blast looks
    // for them.
    t.RunFrames(1);
    GameObject* g = t.Make("Grenade");
    auto* grenade = g->AddComponent<Grenade>();
    grenade->damage = 1;
    // The near target at 3.5 is hit although this is 2, so the grenade's reach is not taken from
    // this field.
    grenade->explosiveRadius = 2;
    grenade->_explosion = boom;
    grenade->OnCollisionEnter(Hit(t.Make("Ground")));
    EXPECT_EQ(near->life, 1);
    EXPECT_EQ(far->life, 2);
    EXPECT_EQ(Count("Boom"), 1);
    t.RunFrames(1);
    EXPECT_EQ(Count("Grenade"), 0);
}

TEST_F(Destruction, BarrelWithRadiusZeroHitsOnlyWhatContainsItsCentre) {
    // A box 3 wide centred on the barrel holds its centre. The one beside it spans x = 2.1 to 3.1
    // and so lies clear of it.
    Destructible* around = MakeTarget("Around", {0, 0, 50}, 2, {3, 3, 3});
    Destructible* beside = MakeTarget("Beside", {2.6f, 0, 50}, 2);
    t.RunFrames(1);
    GameObject* b = t.Make("Barrel");
    b->transform().SetPosition({0, 0, 50});
    auto* barrel = b->AddComponent<Barrel>();
    barrel->damage = 1;
    barrel->_explosion = boom;
    barrel->explode();
    EXPECT_EQ(around->life, 1);
    EXPECT_EQ(beside->life, 2);
    EXPECT_EQ(Count("Boom"), 1);
    barrel->explode(); // a second burst in the same frame does nothing more
    EXPECT_EQ(around->life, 1);
    t.RunFrames(1);
    EXPECT_EQ(Count("Barrel"), 0);
}

/// Notes which object's contact callbacks run first.
struct CallOrder : Component {
    // Not owned: it points at a vector local to the test. It must be set before the first physics
    // step, because the callback uses it without a null check.
    std::vector<std::string>* calls = nullptr;
    void OnCollisionEnter(const Collision&) override { calls->push_back(gameObject().name()); }
};

/// Which of the two joins the simulation first, and so hears the contact first. A world of their own,
/// so that nothing else has taken the physics' slots before them.
struct ShotExplosiveSystem : ::testing::TestWithParam<bool> {
    testing_support::TestWorld t;
    std::shared_ptr<Template> pieces = CombatFixture::MakeTemplate("templates/TestPieces.json", k_Pieces);
    std::shared_ptr<Template> boom = CombatFixture::MakeTemplate("templates/TestBoom.json", R"({"name": "Boom"})");
    // This fixture doesn't derive from CombatFixture and so registers the types itself. Member
    // initialisers run first, so the templates are parsed before this; the types are needed once
    // they are instantiated.
    ShotExplosiveSystem() { app::RegisterAllTypes(); }
    int Count(const std::string& name) const { return CountLive(t.world, name); }
};

TEST_P(ShotExplosiveSystem, BurstsWhicheverSideHearsTheContactFirst) {
    const bool ballFirst = GetParam();
    // In the race scene a broken object is destroyed at once (at the end of the frame).
    t.world.SetActiveScene(t.world.CreateScene("RunnerLevelEditor"));
    Physics::SetGravity({0, 0, 0});
    std::vector<std::string> calls;
    // A box-shaped shot arriving at the system's front face: between two boxes, the side called first
    // follows the order in which they joined the simulation.
    auto makeBall = [&] {
        GameObject* ball = t.Make("Ball");
        // The ball's front starts at 22.4 + 0.2 = 22.6 and advances 15 * 0.02 = 0.3 per frame, so
        // it passes the system's centre at z = 23 by the second of the ten frames run below.
        ball->transform().SetPosition({0, 1, 22.4f});
        ball->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        auto* body = ball->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->SetVelocity({0, 0, 15});
        // Ahead of the ball's own reaction, which removes the ball.
        ball->AddComponent<CallOrder>()->calls = &calls;
        auto* shot = ball->AddComponent<Ball>();
        shot->_rb = body;
        shot->damage = 1;

        return ball;
    };
    // The parameter changes just one thing: whether the ball is made before or after the system.
    GameObject* ball = ballFirst ? makeBall() : nullptr;
    // The race's explosive system: a destructible that is also a barrel.
    GameObject* system = t.Make("ExplosiveSystem");
    system->transform().SetPosition({0, 1, 23});
    system->AddComponent<BoxCollider>();
    system->AddComponent<Rigidbody>()->isKinematic = true;
    // Added before the destructible and the barrel, as on the ball, so the name is noted ahead of
    // their reactions.
    system->AddComponent<CallOrder>()->calls = &calls;
    auto* destructible = system->AddComponent<Destructible>();
    destructible->BrokenPrefab = pieces;
    auto* barrel = system->AddComponent<Barrel>();
    barrel->damage = 1;
    // The neighbour's centre is 3 units away, within this radius, and the ball never touches it,
    // so its break can come from the blast alone.
    barrel->explosiveRadius = 4.5f;
    barrel->_explosion = boom;
    if (!ballFirst) ball = makeBall();
    GameObject* beside = t.Make("Beside");
    beside->transform().SetPosition({3, 1, 23});
    beside->AddComponent<BoxCollider>();
    beside->AddComponent<Rigidbody>()->isKinematic = true;
    auto* runnerBeside = beside->AddComponent<Destructible>();
    runnerBeside->BrokenPrefab = pieces;
    // These handles turn false once their object is destroyed. The raw pointers would dangle after
    // the frames below and must not be used there.
    Ref<GameObject> ballRef(ball), systemRef(system), besideRef(beside);
    t.RunFrames(10, 0.02f);
    ASSERT_FALSE(calls.empty());
    // Guards the setup itself: if creation order stopped deciding who is called first, both
    // parameter values would test the same case, and this check would fail for one of them.
    EXPECT_EQ(calls.front(), ballFirst ? "Ball" : "ExplosiveSystem");
    // One burst, its blast breaks the runner beside it (gone, its pieces lying), and both shot and system
    // are gone.
    EXPECT_EQ(Count("Boom"), 1);
    EXPECT_FALSE(besideRef);
    EXPECT_FALSE(systemRef);
    EXPECT_FALSE(ballRef);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ShotExplosiveSystem, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Gives the two cases readable names in place of the index suffixes 0
                             // and 1.
                             return std::string(info.param ? "BallFirst" : "SystemFirst");
                         });

TEST_F(Destruction, BreakableNeedsTheBreakSpeed) {
    GameObject* prop = t.Make("Prop");
    auto* breakable = prop->AddComponent<Breakable>();
    breakable->_replacement = pieces;
    // The threshold is inclusive: 1.9 leaves the prop whole and exactly 2.0 breaks it.
    breakable->OnCollisionEnter(Hit(t.Make("Rock"), 1.9f));
    EXPECT_FALSE(breakable->_broken);
    EXPECT_TRUE(prop->activeSelf());
    breakable->OnCollisionEnter(Hit(t.Make("Rock"), 2.0f, {0, 0.3f, -0.5f}));
    EXPECT_TRUE(breakable->_broken);
    // The broken prop is switched off, not destroyed, so the pointers to it remain valid for these
    // checks.
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_EQ(Count("Piece"), 2);
    t.RunFrames(3, 0.02f);
    for (auto& s : t.world.scenes())
        for (GameObject* go : s->AllObjects())
            if (go->name() == "Piece") {
                EXPECT_GT(go->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.1f);
            }
}

TEST_F(Destruction, BridgeCollapsesOnceAndSwitchesItsZoneOff) {
    GameObject* bridge = t.Make("Bridge");
    bridge->AddComponent<Rigidbody>()->isKinematic = true;
    bridge->AddComponent<BoxCollider>()->isTrigger = true;
    GameObject* intact = t.Make("Planks");
    GameObject* zone = t.Make("DestructionZone");
    auto* zoneCollider = zone->AddComponent<BoxCollider>();
    zoneCollider->SetEnabled(false);
    auto* remote = bridge->AddComponent<DestructibleRemote>();
    remote->BrokenPrefab = pieces;
    remote->PrefabToDestroy = intact;
    remote->explosion = boom;
    remote->explosivePoint1 = &t.Make("P1")->transform();
    remote->explosivePoint2 = &t.Make("P2")->transform();
    remote->destructionZone = zoneCollider;
    remote->destructionTime = 0.5f;
    // The bridge is entered twice on purpose. One collapse gives two pieces and one burst at each
    // of the two points; a repeat would double both counts.
    remote->OnTriggerEnter(*zoneCollider);
    remote->OnTriggerEnter(*zoneCollider);
    EXPECT_EQ(Count("Piece"), 2);
    EXPECT_EQ(Count("Boom"), 2);
    EXPECT_TRUE(zoneCollider->enabled());
    t.RunFrames(1);
    EXPECT_EQ(Count("Planks"), 0);
    // These 24 frames last 0.48 s, just under the destruction time of 0.5 s, so the zone is still
    // on. Two more make 0.52 s and it has gone off.
    t.RunFrames(24, 0.02f);
    EXPECT_TRUE(zoneCollider->enabled());
    t.RunFrames(2, 0.02f);
    EXPECT_FALSE(zoneCollider->enabled());
}

TEST_F(Destruction, TrapKnocksTheRunnerOutAndShieldRamsInstead) {
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<DestructiblePlayer>()->BrokenPrefab = pieces;
    // Five lives tell the two contacts apart: the bump without a shield takes none, while the ram
    // with the shield breaks the opponent in one go.
    Destructible* opponent = MakeTarget("Opponent", {0, 0, 3}, 5);
    runner->OnTriggerEnter(*opponent->GetComponent<Collider>());
    EXPECT_EQ(opponent->life, 5);
    EXPECT_GT(runner->runHerido, Time::time()); // bumped: hurt

    // Clears the hurt time left by the bump, so the ram starts from an unhurt runner.
    runner->runHerido = 0;
    runner->shieldActivated = true;
    runner->OnTriggerEnter(*opponent->GetComponent<Collider>());
    EXPECT_EQ(opponent->breaks, 1);
    EXPECT_TRUE(SpedUp());
    // The shield must be off again before the trap, since with it on the runner rams what it
    // meets.
    runner->shieldActivated = false;

    Destructible* trap = MakeTarget("Trap", {0, 0, 6}, 1);
    trap->gameObject().SetTag("Trap");
    // The trap destroys the player within the next frame, so the test watches it through a handle.
    // The fixture's player, runner and cannon must not be used after that.
    Ref<GameObject> alive = player;
    runner->OnTriggerEnter(*trap->GetComponent<Collider>());
    EXPECT_EQ(trap->breaks, 1);
    t.RunFrames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Count("Piece"), 6); // opponent, trap and runner wrecks
}

TEST_F(Destruction, ShieldThenTripleShotEndTogetherAtTheFirstEnd) {
    GameObject* aura = t.Make("Aura");
    aura->SetActive(false);
    GameObject* bubble = t.Make("Bubble");
    bubble->SetActive(false);
    auto* effect = bubble->AddComponent<ShieldEffect>();
    auto* sphere = player->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->SetEnabled(false);
    runner->itemAura = aura;
    runner->bubbleShield = bubble;
    runner->sphereCollider = sphere;
    // The shield starts at 0 s and would end at 5 s. The triple shot starts after 100 frames, at 2
    // s, so its own end falls at 7 s. The 151 frames after it lead to 5.02 s, when the shield's
    // end has closed both.
    runner->Shield(5);
    EXPECT_TRUE(runner->shieldActivated);
    EXPECT_TRUE(sphere->enabled());
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_TRUE(effect->open());
    t.RunFrames(100, 0.02f);
    runner->TripleWeapon(5);
    EXPECT_TRUE(aura->activeSelf());
    EXPECT_EQ(cannon->shotType, ShotType::Ametralladora);
    t.RunFrames(151, 0.02f); // just past 5 s
    EXPECT_FALSE(runner->shieldActivated);
    EXPECT_FALSE(sphere->enabled());
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_FALSE(aura->activeSelf());
    EXPECT_EQ(cannon->shotType, ShotType::Normal);
    EXPECT_FALSE(effect->open());
    // The second power-up's own end changes nothing more.
    runner->shieldActivated = false;
    // Another 2.2 s lead to 7.22 s, past the triple shot's own end at 7 s, which must find nothing
    // left to undo.
    t.RunFrames(110, 0.02f);
    EXPECT_EQ(cannon->shotType, ShotType::Normal);
    EXPECT_FALSE(effect->open());
}

struct Roulette : CombatFixture {
    RotateItems* roulette = nullptr;
    RectTransform* strip = nullptr;
    RectTransform* last = nullptr;
    GameObject* panel = nullptr;
    Roulette() {
        panel = t.Make("Panel");
        panel->SetActive(false);
        GameObject* window = t.Make("Window");
        window->UseTransform<RectTransform>().SetSizeDelta({200, 200});
        GameObject* s = t.Make("Strip");
        strip = &s->UseTransform<RectTransform>();
        strip->SetParent(&window->transform(), false);
        strip->SetSizeDelta({200, 800});
        GameObject* l = t.Make("Last");
        last = &l->UseTransform<RectTransform>();
        last->SetParent(strip, false);
        // Measured from the middle of the 800-high strip, 300 is the centre of its topmost 200
        // units, so the strip has to travel before this image shows in the 200-high window.
        last->SetAnchoredPosition({0, 300});
        l->AddComponent<Image>();
        roulette = t.Make("GameManager")->AddComponent<RotateItems>();
        roulette->UIRotator = panel;
        roulette->rectRotator = strip;
        roulette->rectLast = last;
        roulette->porcVelocidad = 0.1f;
        // The two lists run in parallel: the index drawn for a power also picks its image.
        roulette->listPowers = {"Triple", "Granada", "Escudo"};
        roulette->listImages = {"icon-triple", "icon-grenade", "icon-shield"};
        roulette->itemTime = 100;
        t.RunFrames(1);
    }
};

TEST_F(Roulette, EachKeyComesUpAboutAThirdOfTheTime) {
    int counts[3] = {};
    // A fixed seed makes the draws repeatable. With 3000 draws over three keys each is expected
    // 1000 times with a standard deviation of about 26, so a margin of 100 is nearly four
    // deviations.
    t.world.random().InitState(11);
    for (int i = 0; i < 3000; ++i) {
        roulette->StartRotator();
        ++counts[roulette->indexElegido];
        // The index is already drawn when StartRotator returns. Stopping the spin here keeps
        // coroutines from piling up over the loop.
        roulette->StopAllCoroutines();
    }
    for (int c : counts)
        EXPECT_NEAR(c, 1000, 100);
    roulette->listPowers = {"Granada"};
    for (int i = 0; i < 20; ++i) {
        roulette->StartRotator();
        EXPECT_EQ(roulette->indexElegido, 0);
        roulette->StopAllCoroutines();
    }
}

TEST_F(Roulette, SpinStopsWithTheDrawnImageInTheWindowAndGrants) {
    // With a single entry the draw is certain, so the image, the grant and the weapon can be
    // checked by name.
    roulette->listPowers = {"Granada"};
    roulette->listImages = {"icon-grenade"};
    roulette->StartRotator();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(last->GetComponent<Image>()->spriteName(), "icon-grenade");
    // 60 frames are 1.2 s, which must cover the whole spin, because the grant is checked right
    // after.
    t.RunFrames(60, 0.02f);
    ASSERT_EQ(tally->powerUps(), (std::vector<std::string>{"Granada"}));
    EXPECT_EQ(cannon->shotType, ShotType::Grenade);
    // The chosen image comes to rest at the position the roulette noted in initPosRotator. The
    // panel stays open after the spin and is closed by DeactivateRotator.
    EXPECT_TRUE(testing_support::Near(last->position(), roulette->initPosRotator));
    EXPECT_TRUE(panel->activeSelf());
    // A second crate spins again from where the strip stopped.
    Vector2 stopped = strip->anchoredPosition();
    roulette->StartRotator();
    t.RunFrames(60, 0.02f);
    EXPECT_EQ(tally->powerUps().size(), 2u);
    // A full second spin brings the strip back to exactly the same height, so repeated spins don't
    // make it drift.
    EXPECT_EQ(strip->anchoredPosition().y, stopped.y);
    roulette->DeactivateRotator();
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
} // namespace combat_test
