/*
 * Drives hits, knock-outs, fired balls and grenades through a test world, then reads back what
 * they left: sound play counts, a material's emission, KO pops and the tally's landings. Most
 * cases build a target, call Explode or let physics make the contact, and step the world by a
 * fixed number of frames so that elapsed time is exact. The fixture registers one HitFeedback that
 * receives these events without the targets being handed a pointer to it. The last two feedback
 * cases cover which instance is registered when there are two, or none. KoPop's timing is tested
 * in a world of its own.
 */
#include "tests/game/Runner/Lanzador/CombatFixture.h"

#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Lanzador/Ball.h"
#include "game/Runner/Lanzador/Grenade.h"
#include "game/Runner/Lanzador/HitFeedback.h"
#include "game/Runner/Lanzador/HitFlash.h"
#include "game/Runner/Lanzador/KoPop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace combat_test {
namespace {

using RizevOderer::Runner::EnemyController;

// The tests find the broken copy by its root name, "Broken". The root draws nothing itself, so a
// flash placed on it has to reach the child's renderer to show.
const char* k_Pieces = R"({"name": "Broken", "children": [
  {"name": "Piece", "components": [
     {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
     {"type": "MeshFilter", "sharedMesh": "meshes/Box.json"},
     {"type": "MeshRenderer", "materials": ["materials/race/Crate.json"]}]}]})";

// The rise speed of 1.2 is what the knock-out test divides by 60 to get the height after one
// frame.
const char* k_Pop = R"({"name": "Pop", "rectTransform": {"sizeDelta": [200, 120]}, "components": [
  {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "KoPop", "riseSpeed": 1.2, "lifetime": 1.0}],
  "children": [{"name": "Label", "components": [{"type": "Text", "text": "KO", "color": [1, 0.8, 0.2, 1]}]}]})";

// The base fixture is built first, so its world is ready when the members below add a template and
// the audio system to it. Both exist before the constructor body runs.
struct Feedback : CombatFixture {
    std::shared_ptr<Template> pieces = MakeTemplate("templates/TestPieces.json", k_Pieces);
    AudioSystem* audio = &t.world.AddSystem<AudioSystem>(AudioSystem::Settings{false, true});
    HitFeedback* feedback = nullptr;

    Feedback() {
        GameObject* go = t.Make("HitFeedback");
        go->AddComponent<AudioSource>();
        feedback = go->AddComponent<HitFeedback>();
        feedback->_audio = go->GetComponent<AudioSource>();
        // The names given to the clips are the keys that Plays() counts by.
        feedback->_hitClip = ClipSynth::Create("hit");
        feedback->_knockOutClip = ClipSynth::Create("knock-out");
        feedback->_missClip = ClipSynth::Create("miss");
        feedback->_koPop = MakeTemplate("templates/TestPop.json", k_Pop);
        // The frame counts in the flash tests are worked out from this 0.12 s, so changing it
        // means changing them.
        feedback->flashSeconds = 0.12f;
    }

    /// A destructible with a body, a box and something drawn in a material of its own.
    Destructible* MakeTarget(const std::string& name, Vector3 at, int life) {
        GameObject* go = t.Make(name);
        go->transform().SetPosition(at);
        // Kinematic, so gravity and contacts leave the target where it was put.
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<BoxCollider>();
        // A new material for each target keeps one target's flash from showing on another.
        go->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(Color::Hex(0x3d7be8)));
        auto* d = go->AddComponent<Destructible>();
        // The Explode call used throughout breaks a life of 1 at once, while a life of 3 survives
        // two of them.
        d->life = life;
        d->BrokenPrefab = pieces;
        return d;
    }
    /// An opponent with its overhead label 2.35 above it.
    Destructible* MakeOpponent(Vector3 at) {
        // With a life of 1 the first hit is the knock-out. The controller and the label are what
        // set it apart from a crate.
        Destructible* d = MakeTarget("Opponent", at, 1);
        d->gameObject().AddComponent<EnemyController>();
        GameObject* label = t.Make("Overhead");
        label->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        label->transform().SetParent(&d->transform(), false);
        label->transform().SetLocalPosition({0, 2.35f, 0});
        return d;
    }
    // A running total for the test's whole world, so tests that loop compare it with a count taken
    // beforehand.
    int Plays(const char* clip) const { return audio->playCount(clip); }
};

TEST_F(Feedback, ASurvivedHitFlashesBrieflyAndSoundsAHit) {
    // The same flash at 30, 60 and 120 frames a second: lit through 0.1 s, its own glow back by the
    // first frame after 0.12 s.
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        Destructible* giant = MakeTarget("Giant", {0, 0, 20}, 3);
        // The flash changes this same material in place, so a pointer taken before the hit sees
        // the glow come and go. The renderer keeps the material alive until the giant is
        // destroyed.
        Material* m = giant->GetComponent<MeshRenderer>()->material().get();
        // A glow other than black, so that a flash which merely switched the emission off would
        // fail.
        m->emission = Color(0.1f, 0.0f, 0.0f, 1.0f);
        int hits = Plays("hit");
        giant->Explode({0, 0, 19}, 100, 2, 1, 1);
        EXPECT_EQ(Plays("hit"), hits + 1) << fps;
        EXPECT_EQ(m->emission, feedback->flashColor) << fps;
        // 3, 6 and 12 frames, each 0.1 s.
        t.RunFrames(static_cast<int>(0.1f * fps), 1.0f / fps);
        EXPECT_EQ(m->emission, feedback->flashColor) << fps << " still lit at 0.1 s";
        // 2, 3 and 4 more frames, which end at about 0.167, 0.15 and 0.133 s, all past 0.12 s.
        t.RunFrames(static_cast<int>(std::ceil(0.02f * fps)) + 1, 1.0f / fps);
        EXPECT_EQ(m->emission, Color(0.1f, 0.0f, 0.0f, 1.0f)) << fps << " its own glow back";
        EXPECT_EQ(giant->GetComponent<HitFlash>(), nullptr) << fps;
        Object::DestroyImmediate(&giant->gameObject());
    }
    EXPECT_EQ(Plays("knock-out"), 0);
    EXPECT_EQ(Plays("miss"), 0);
}

// If the second hit saved the emission it found, it would save the flash colour and the giant
// would stay lit for good.
TEST_F(Feedback, ASecondHitWhileLitRestartsTheFlashAndKeepsTheGlowFromBefore) {
    Destructible* giant = MakeTarget("Giant", {0, 0, 20}, 3);
    Material* m = giant->GetComponent<MeshRenderer>()->material().get();
    giant->Explode({0, 0, 19}, 100, 2, 1, 1);
    t.RunFrames(6, 1.0f / 60.0f);
    // The second hit comes at 0.1 s and moves the end of the flash from 0.12 s to 0.22 s.
    giant->Explode({0, 0, 19}, 100, 2, 1, 1);
    t.RunFrames(6, 1.0f / 60.0f);
    EXPECT_EQ(m->emission, feedback->flashColor) << "0.2 s after the first hit, 0.1 s after the second";
    // Three more frames make 0.25 s in all, 0.15 s after the second hit.
    t.RunFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(m->emission, Color::Black());
}

TEST_F(Feedback, AKnockOutPopsKoOverTheOpponentsLabelAndSoundsItsOwn) {
    Destructible* opponent = MakeOpponent({1, 0, 30});
    opponent->Explode({1, 0, 29}, 100, 2, 1, 1);
    EXPECT_EQ(Plays("knock-out"), 1);
    EXPECT_EQ(Plays("hit"), 0);
    EXPECT_EQ(feedback->knockOuts(), 1);
    // One frame lifts the pop by 1.2 / 60 = 0.02, from the label's 2.35 to 2.37.
    t.RunFrames(1, 1.0f / 60.0f);
    auto pops = t.world.FindObjectsOfType<KoPop>();
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_TRUE(testing_support::Near(pops[0]->transform().position(), {1, 2.35f + 1.2f / 60.0f, 30}));
    // The broken copy flashes instead of the object, which is gone.
    EXPECT_NE(GameObject::Find("Broken")->GetComponent<HitFlash>(), nullptr);
}

TEST_F(Feedback, APropThatBreaksFlashesItsPiecesAndSoundsAHit) {
    MakeTarget("Crate", {0, 0, 12}, 1)->Explode({0, 0, 11}, 100, 2, 1, 1);
    EXPECT_EQ(Plays("hit"), 1);
    EXPECT_EQ(Plays("knock-out"), 0);
    EXPECT_TRUE(t.world.FindObjectsOfType<KoPop>().empty());
    GameObject* copy = GameObject::Find("Broken");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<HitFlash>(), nullptr);
    // The flash sits on the copy's root, yet the piece below it is what lights up.
    EXPECT_EQ(copy->GetComponentInChildren<MeshRenderer>()->material()->emission, feedback->flashColor);
}

TEST_F(Feedback, AShotThatComesDownOnTheGroundIsHeardAsAMiss) {
    GameObject* ground = t.Make("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // One unit thick and centred at -0.5, so its top is at y = 0.
    ground->AddComponent<BoxCollider>()->size = {100, 1, 400};
    // The ball's _rb field refers to a body by object name, here the ball itself.
    cannon->_ballPrefab = MakeTemplate("templates/TestFallingBall.json", R"({"name": "Ball", "components": [
        {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.2}, {"type": "Ball", "_rb": "Ball", "damage": 1}]})");
    t.RunFrames(1, 0.02f);
    Touch(270, 300, TouchPhase::Began);
    Touch(270, 300, TouchPhase::Ended);
    ASSERT_EQ(Count("Ball"), 1);
    // Waits at most 200 x 0.02 = 4 s, so a miss that is never heard fails the checks below instead
    // of hanging the run.
    for (int i = 0; i < 200 && Plays("miss") == 0; ++i)
        t.RunFrames(1, 0.02f);
    EXPECT_EQ(Plays("miss"), 1);
    ASSERT_EQ(tally->landings().size(), 1u);
    EXPECT_NEAR(tally->landings()[0].y, 0.2f, 0.1f) << "a 0.2 ball resting on the ground's top";
    // It bounces on: still one miss, one landing.
    t.RunFrames(30, 0.02f);
    EXPECT_EQ(Plays("miss"), 1);
    EXPECT_EQ(tally->landings().size(), 1u);
}

TEST_F(Feedback, AShotIntoSomethingThatBreaksIsNoMissAndAStandingZoneNeverLands) {
    // Without gravity the ball flies straight on and cannot reach the crate by way of the ground.
    Physics::SetGravity({0, 0, 0});
    MakeTarget("Crate", {0, 1.5f, 6}, 1);
    t.RunFrames(1, 0.02f);
    Touch(300, 300, TouchPhase::Began);
    Touch(300, 300, TouchPhase::Ended);
    t.RunFrames(40, 0.02f);
    EXPECT_EQ(Plays("hit"), 1);
    EXPECT_EQ(Plays("miss"), 0);
    // A shot that breaks something still counts as a landing; only the miss sound is withheld.
    EXPECT_EQ(tally->landings().size(), 1u);

    // A ball the cannon never fired (the bridge's damage zone) is not a shot.
    GameObject* zone = t.Make("DestructionZone");
    zone->AddComponent<Rigidbody>()->isKinematic = true;
    zone->AddComponent<BoxCollider>()->size = {4, 4, 4};
    zone->AddComponent<Ball>()->DestroyOnContact = false;
    GameObject* rock = t.Make("Rock");
    rock->transform().SetPosition({0, 3, 0});
    rock->AddComponent<Rigidbody>()->useGravity = false;
    // The rock meets the zone's top at y = 2 when its centre is at 2.3, after 0.7 / 5 = 0.14 s,
    // well within the 30 frames run.
    rock->GetComponent<Rigidbody>()->SetVelocity({0, -5, 0});
    rock->AddComponent<SphereCollider>()->radius = 0.3f;
    t.RunFrames(30, 0.02f);
    EXPECT_EQ(Plays("miss"), 0);
    EXPECT_EQ(tally->landings().size(), 1u);
}

TEST_F(Feedback, AGrenadeThatFindsNothingIsAMissAndOneThatHitsIsNot) {
    GameObject* ground = t.Make("Ground");
    ground->transform().SetPosition({0, -0.5f, 40});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 20};
    struct Case {
        bool target;
        int misses;
    };
    // The case without a target comes first, because the crate is not cleared away between rounds
    // and would be there to be hit.
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        int before = Plays("miss");
        // The crate stands 3 to the side of a grenade that drops straight down, so only the blast
        // can reach it.
        if (c.target) MakeTarget("Crate", {3, 0.5f, 40}, 1);
        GameObject* g = t.Make("Grenade");
        g->transform().SetPosition({0, 1, 40});
        auto* rb = g->AddComponent<Rigidbody>();
        rb->useGravity = false;
        g->AddComponent<SphereCollider>()->radius = 0.2f;
        auto* grenade = g->AddComponent<Grenade>();
        grenade->_rb = rb;
        grenade->damage = 1;
        grenade->Init({0, -5, 0}, false);
        // The fall from y = 1 to contact at 0.2 takes 0.8 / 5 = 0.16 s; the limit of 100 frames
        // only ends a run in which the grenade never goes off.
        for (int i = 0; i < 100 && Count("Grenade") > 0; ++i)
            t.RunFrames(1, 0.02f);
        EXPECT_EQ(Count("Grenade"), 0) << c.target;
        EXPECT_EQ(Plays("miss") - before, c.misses) << c.target;
    }
}

TEST_F(Feedback, ASecondInstanceGivesWayAndWithoutOneHitsStillBreak) {
    GameObject* other = t.Make("Other");
    other->AddComponent<HitFeedback>();
    // The surplus instance is removed by the time this frame is over, and the first one keeps its
    // registration.
    t.RunFrames(1, 0.02f);
    EXPECT_EQ(HitFeedback::Registered(), feedback);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
    Object::DestroyImmediate(&feedback->gameObject());
    EXPECT_EQ(HitFeedback::Registered(), nullptr);
    Destructible* crate = MakeTarget("Crate", {0, 0, 12}, 1);
    crate->Explode({0, 0, 11}, 100, 2, 1, 1);
    // Breaking does not depend on feedback: the crate still goes, only silently.
    EXPECT_EQ(crate->breaks, 1);
    EXPECT_EQ(audio->totalPlayCount(), 0);
    EXPECT_EQ(GameObject::Find("HitFeedback"), nullptr) << "a hit never brings one into being";
}

TEST_F(Feedback, ALevelRebuiltWithinOneFrameHandsOverToItsNewInstance) {
    // The race's managers sit under one root; the campaign tears a level down and builds the next at once.
    GameObject* oldLevel = t.Make("OldLevel");
    feedback->transform().SetParent(&oldLevel->transform(), false);
    // Destroy waits for the end of the frame, so the old instance still exists during the checks
    // below, unlike after DestroyImmediate.
    Object::Destroy(oldLevel);
    Destructible* giant = MakeTarget("Giant", {0, 0, 20}, 3);
    giant->Explode({0, 0, 19}, 100, 2, 1, 1);
    EXPECT_EQ(feedback->hits(), 0) << "the one on its way out is told nothing";
    GameObject* newLevel = t.Make("NewLevel");
    GameObject* go = t.Make("NewFeedback");
    go->transform().SetParent(&newLevel->transform(), false);
    auto* fresh = go->AddComponent<HitFeedback>();
    EXPECT_FALSE(go->destroyPending()) << "it does not give way to the dying one";
    EXPECT_EQ(HitFeedback::Registered(), fresh);
    giant->Explode({0, 0, 19}, 100, 2, 1, 1);
    EXPECT_EQ(fresh->hits(), 1);
    EXPECT_EQ(feedback->hits(), 0);
    // The old level really goes in this frame, and its going must not clear the new registration.
    // The feedback pointer must not be used after it.
    t.RunFrames(1, 0.02f);
    EXPECT_EQ(HitFeedback::Registered(), fresh);
}

TEST(KoPopTiming, RisesFadesAndGoesAlikeAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        testing_support::TestWorld t;
        GameObject* go = t.Make("Pop");
        go->transform().SetPosition({0, 2, 10});
        auto* text = t.Make("Label")->AddComponent<Text>();
        text->gameObject().transform().SetParent(&go->transform(), false);
        text->color = Color(1, 1, 1, 0.8f);
        auto* pop = go->AddComponent<KoPop>();
        // 21, 42 and 84 frames. Rounding keeps a product that falls just under a whole number from
        // losing a frame.
        t.RunFrames(static_cast<int>(std::lround(0.7f * fps)), 1.0f / fps);
        // 0.7 s: 0.84 up; the fade, from 0.45 s to 1 s, is at 0.25 / 0.55 of its way.
        EXPECT_NEAR(go->transform().position().y, 2.84f, 1e-4f) << fps;
        // The fade multiplies the label's own alpha of 0.8, giving about 0.436 here, so a label
        // that starts translucent does not jump to opaque.
        EXPECT_NEAR(text->color.a, 0.8f * (1.0f - 0.25f / 0.55f), 1e-4f) << fps;
        // The pop starts at 0.4 of its size, overshoots to 1.2 at 0.15 and has settled at 1.0 by
        // 0.75.
        EXPECT_FLOAT_EQ(pop->ScaleAt(0.75f), 1.0f);
        EXPECT_FLOAT_EQ(pop->ScaleAt(0.15f), 1.2f);
        EXPECT_FLOAT_EQ(pop->ScaleAt(0.0f), 0.4f);
        // The extra frame carries the age past 1 s even if the summed steps fall slightly short of
        // it.
        t.RunFrames(static_cast<int>(std::lround(0.3f * fps)) + 1, 1.0f / fps);
        EXPECT_EQ(GameObject::Find("Pop"), nullptr) << fps << " gone after its second";
    }
}

} // namespace
} // namespace combat_test
