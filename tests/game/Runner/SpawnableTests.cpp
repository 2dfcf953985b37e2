/*
 * Checks how spawnable objects and gates behave while a level is edited and while it is played.
 * The editing tests build a level with a grid, place an object and compare where it ends up with
 * the spot it was given. Positions are set before the component is added, because snapping and
 * joining the level happen as the component comes up; later changes are picked up when a frame
 * runs. The play tests cover parenting, recolouring, label proportions and a gate that changes the
 * runner's size once per run.
 */
#include "tests/game/Runner/RaceFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/Runner/Gate.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/Spawnable.h"

#include <gtest/gtest.h>

#include <limits>

using namespace RizevOderer::Runner;
using engine::Vector3;
using race_tests::RaceTest;
using testing_support::Near;

namespace {

/// A level being edited: not playing, a level manager with a definition of the given grid.
struct EditedLevel {
    // The world is declared first, so it exists before the constructor body adds objects to it and
    // is destroyed after the definition pointer below.
    testing_support::TestWorld tw;
    std::shared_ptr<LevelDefinition> def = std::make_shared<LevelDefinition>();
    LevelManager* lm = nullptr;
    // Playing is switched off before the manager is added, so nothing in this level comes up in
    // play mode. The definition is filled in before it is handed over, so the manager first sees
    // the grid under test, which may be zero, negative or NaN.
    explicit EditedLevel(float grid, bool snap = true) {
        tw.world.SetPlaying(false);
        def->GridSize = grid;
        def->SnapToGrid = snap;
        lm = tw.Make("LevelManager")->AddComponent<LevelManager>();
        lm->SetLevelDefinition(def);
    }
    // Sets the position before adding the component, so the component finds the designer's spot
    // when it comes up. A snap is then already visible on return, without running a frame. The
    // world owns the object, so the returned pointer must not outlive the level.
    Spawnable* Place(Vector3 at) {
        engine::GameObject* go = tw.Make("Coin");
        go->transform().SetPosition(at);
        return go->AddComponent<Spawnable>();
    }
};

// `placed` is the position given to the object and `snapped` the one expected on the grid. The two
// share the same y, since height is not snapped.
struct SnapCase {
    float grid;
    Vector3 placed;
    Vector3 snapped;
};

// Each of x and z is divided by the grid, rounded and multiplied back, with halves going to the
// even number. On grid 1, 2.5 gives 2 and -3.5 gives -4; on grid 2, 3 / 2 = 1.5 rounds to 2 and
// gives 4, while 5 / 2 = 2.5 also rounds to 2 and gives 4. On grid 0.5, 1.26 / 0.5 = 2.52 rounds
// to 3 and gives 1.5.
TEST(Spawnable, SnapsToTheNearestGridPointTiesToEvenHeightKept) {
    const SnapCase cases[] = {
        {1, {2.5f, 0.3f, -3.5f}, {2, 0.3f, -4}},   {1, {-2.5f, 1, 0.4f}, {-2, 1, 0}}, {2, {3, 0, 5}, {4, 0, 4}},
        {0.5f, {0.3f, 2, 1.26f}, {0.5f, 2, 1.5f}}, {1, {0.49f, 0, 0.51f}, {0, 0, 1}},
    };
    for (const SnapCase& c : cases) {
        EditedLevel level(c.grid);
        Spawnable* s = level.Place(c.placed);
        EXPECT_TRUE(Near(s->transform().position(), c.snapped)) << "grid " << c.grid;
        // The unsnapped spot must survive the snap, because later grid changes start from it.
        EXPECT_TRUE(Near(s->SavedPosition(), c.placed));
    }
}

TEST(Spawnable, GridChangesSnapFromWhereTheDesignerPutIt) {
    EditedLevel level(1);
    Spawnable* s = level.Place({2.5f, 0.3f, -3.5f});
    // Kept to compare exactly, without a tolerance: going to grid 2 and back must land on the very
    // same floats, with no drift.
    Vector3 first = s->transform().position();
    level.def->GridSize = 2;
    level.tw.RunFrames(1);
    // 2.5 / 2 = 1.25 rounds to 1 and gives 2; -3.5 / 2 = -1.75 rounds to -2 and gives -4. The
    // height stays 0.3.
    EXPECT_TRUE(Near(s->transform().position(), {2, 0.3f, -4}));
    level.def->GridSize = 1;
    level.tw.RunFrames(1);
    EXPECT_EQ(s->transform().position().x, first.x);
    EXPECT_EQ(s->transform().position().z, first.z);
    // Moving it records the new spot and snaps from there.
    s->transform().SetPosition({0.7f, 0, 9.2f});
    level.tw.RunFrames(1);
    EXPECT_TRUE(Near(s->transform().position(), {1, 0, 9}));
    EXPECT_TRUE(Near(s->SavedPosition(), {0.7f, 0, 9.2f}));
    // Frames later the designer's spot is still the one a grid change snaps from: 9.2 / 2 -> 10, not
    // the snapped 9 / 2 (a tie) -> 8.
    level.tw.RunFrames(3);
    EXPECT_TRUE(Near(s->SavedPosition(), {0.7f, 0, 9.2f}));
    level.def->GridSize = 2;
    level.tw.RunFrames(1);
    EXPECT_TRUE(Near(s->transform().position(), {0, 0, 10}));
}

TEST(Spawnable, NoSnappingWhenTheLevelTurnsItOffOrHasNoUsableGrid) {
    // Grid 1 is usable but has snapping turned off on the level. The other three have snapping on
    // and a grid that cannot be divided by sensibly, so the object must stay exactly where it was
    // placed.
    for (float grid : {1.0f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EditedLevel level(grid, grid == 1.0f ? false : true);
        Spawnable* s = level.Place({2.3f, 0, 4.6f});
        EXPECT_TRUE(Near(s->transform().position(), {2.3f, 0, 4.6f})) << "on enable, grid " << grid;
        level.def->GridSize = 2;
        level.tw.RunFrames(1);
        // Setting the grid to 2 makes it usable for the levels that started with 0, -1 or NaN, and
        // those have snapping on. From here the object is expected to stay put just in the level
        // with the switch off.
        if (grid == 1.0f) {
            EXPECT_TRUE(Near(s->transform().position(), {2.3f, 0, 4.6f})) << "grid change";
        }
        s->transform().SetPosition({3.4f, 0, 1.2f});
        level.tw.RunFrames(1);
        if (grid == 1.0f) {
            EXPECT_TRUE(Near(s->transform().position(), {3.4f, 0, 1.2f})) << "moved";
        }
    }
    // The object's own switch.
    EditedLevel level(1);
    engine::GameObject* go = level.tw.Make("Free");
    go->transform().SetPosition({2.3f, 0, 4.6f});
    // The object is inactive while the component is added, so its switch is already off when it
    // comes up. On an active object the snap would happen inside AddComponent, before the switch
    // could be changed.
    go->SetActive(false);
    go->AddComponent<Spawnable>()->m_SnapToGrid = false;
    go->SetActive(true);
    EXPECT_TRUE(Near(go->transform().position(), {2.3f, 0, 4.6f}));
}

TEST(Spawnable, DuringPlayMovingDoesNotSnapAndComingUpJoinsTheLevel) {
    testing_support::TestWorld tw;
    auto def = std::make_shared<LevelDefinition>();
    auto* lm = tw.Make("LevelManager")->AddComponent<LevelManager>();
    lm->SetLevelDefinition(def);
    engine::GameObject* go = tw.Make("Coin");
    go->transform().SetPosition({2.5f, 0, 3.3f});
    auto* s = go->AddComponent<Spawnable>();
    // Joining the level happens while the component comes up: the parent is already the level
    // manager's transform before any frame has run.
    EXPECT_EQ(go->transform().parent(), &lm->transform());
    s->transform().SetPosition({1.2f, 0, 7.7f});
    tw.RunFrames(2);
    EXPECT_TRUE(Near(go->transform().position(), {1.2f, 0, 7.7f}));
}

// Builds an object with a mesh renderer using the given material, which may be null. The material
// is assigned before the caller adds the Spawnable, so the base colour can be read from it as that
// component comes up.
engine::GameObject* Painted(testing_support::TestWorld& tw, const std::shared_ptr<engine::Material>& m) {
    engine::GameObject* go = tw.Make("Painted");
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
    return go;
}

// Two objects share one material. Recolouring either must give its renderer a material of its own,
// leaving the other object and the template unchanged.
TEST(Spawnable, BaseColourAndRecolouringCopiesOfOneTemplate) {
    testing_support::TestWorld tw;
    auto shared = std::make_shared<engine::Material>(engine::Color(0.2f, 0.4f, 0.6f, 1));
    auto* a = Painted(tw, shared)->AddComponent<Spawnable>();
    auto* b = Painted(tw, shared)->AddComponent<Spawnable>();
    EXPECT_EQ(a->BaseColor(), engine::Color(0.2f, 0.4f, 0.6f, 1));
    a->SetBaseColor(engine::Color(1, 0, 0, 1));
    b->SetBaseColor(engine::Color(0, 1, 0, 1));
    EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(b->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(shared->color, engine::Color(0.2f, 0.4f, 0.6f, 1));
    // Every recolour is a fresh copy.
    auto before = a->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    // The earlier material is held in `before`, so it stays alive and can be checked: a second
    // recolour swaps in another material instead of painting over the first copy.
    a->SetBaseColor(engine::Color(0, 0, 1, 1));
    EXPECT_NE(a->GetComponent<engine::MeshRenderer>()->sharedMaterial(), before);
    EXPECT_EQ(before->color, engine::Color(1, 0, 0, 1));

    // No material on the first renderer, or no renderer: the default colour, and recolouring only stores.
    auto* bare = Painted(tw, nullptr)->AddComponent<Spawnable>();
    EXPECT_EQ(bare->BaseColor(), engine::Color(0, 0, 0, 0));
    bare->SetBaseColor(engine::Color(1, 1, 0, 1));
    EXPECT_EQ(bare->BaseColor(), engine::Color(1, 1, 0, 1));
    EXPECT_EQ(bare->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
    auto* empty = tw.Make("Empty")->AddComponent<Spawnable>();
    EXPECT_EQ(empty->BaseColor(), engine::Color(0, 0, 0, 0));
}

struct LabelCase {
    Vector3 gateScale;
    Vector3 labelScale;
};

// The expected label shrinks along the longer of the gate's x and y by the ratio of shorter to
// longer. For a gate of 2 by 1, x becomes 0.01 * 1 / 2 = 0.005; for 1 by 4, y becomes 0.02 * 1 / 4
// = 0.005. Equal stretching changes nothing, and z plays no part.
TEST(Gate, LabelKeepsItsProportionsWhenTheGateIsStretched) {
    const Vector3 initial(0.01f, 0.02f, 0.03f);
    const LabelCase cases[] = {
        {{2, 1, 1}, {0.005f, 0.02f, 0.03f}},
        {{1, 4, 1}, {0.01f, 0.005f, 0.03f}},
        {{3, 3, 3}, initial},
        {{1, 1, 7}, initial},
    };
    for (const LabelCase& c : cases) {
        testing_support::TestWorld tw;
        engine::GameObject* go = tw.Make("Gate");
        engine::GameObject* label = tw.Make("Label");
        label->UseTransform<engine::RectTransform>().SetLocalScale(initial);
        label->transform().SetParent(&go->transform(), false);
        Gate* gate = nullptr;
        {
            // The label is set as scene data would set it, before the gate wakes.
            engine::World::AwakeBatch batch(tw.world);
            gate = go->AddComponent<Gate>();
            gate->m_Text = &static_cast<engine::RectTransform&>(label->transform());
        }
        // Has to come after the batch's scope has closed, since the gate wakes there and takes the
        // label's unstretched scale as its starting point.
        gate->SetScale(c.gateScale);
        EXPECT_TRUE(Near(label->transform().localScale(), c.labelScale, 1e-6f));
        EXPECT_TRUE(Near(go->transform().localScale(), c.gateScale));
    }
}

/// A size gate across the track at z; the runner passes it about `z / 9` seconds in.
Gate* SizeGate(race_tests::RaceScene& race, float z, float value) {
    // The body is kinematic and ignores gravity, so the gate stays where it is put, and the
    // trigger lets the runner pass through. The box covers x from -2 to 2, y from 0 to 3 and 0.25
    // to either side of z.
    engine::GameObject* go = race.tw.Make("SizeGate");
    go->transform().SetPosition(Vector3(0, 0, z));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(4, 3, 0.5f);
    box->center = Vector3(0, 1.5f, 0);
    auto* gate = go->AddComponent<Gate>();
    gate->m_GateType = Gate::GateType::ChangeSize;
    gate->m_Value = value;
    return gate;
}

TEST_F(RaceTest, GateActsOncePerRunAndAgainAfterAReset) {
    race_tests::RaceScene race;
    race.BuildRace(true);
    Gate* gate = SizeGate(race, 5.0f, 0.5f);
    // Changes are measured from the player's starting target scale, so the test does not depend on
    // its value.
    const float base = race.player->TargetScale().x;
    race.tw.RunFrames(90);
    ASSERT_TRUE(gate->applied());
    EXPECT_FLOAT_EQ(race.player->TargetScale().x, base + 0.5f);
    // Through the same gate again: no change.
    gate->transform().SetPosition(race.player->transform().position() + Vector3(0, 0, 4));
    race.tw.RunFrames(60);
    EXPECT_FLOAT_EQ(race.player->TargetScale().x, base + 0.5f);
    // After a reset it acts again.
    gate->ResetSpawnable();
    EXPECT_FALSE(gate->applied());
    gate->transform().SetPosition(race.player->transform().position() + Vector3(0, 0, 4));
    race.tw.RunFrames(60);
    // Two effective passes of 0.5 each make 1.0; the pass between them added nothing.
    EXPECT_FLOAT_EQ(race.player->TargetScale().x, base + 1.0f);
}

} // namespace

namespace {

// Every kind inherits the base's editing-mode handlers: a gate stretched in the editor snaps and
// keeps its label's proportions.
TEST(Gate, WhileEditingItSnapsAndItsLabelFollowsAStretch) {
    // The position snaps from 0.4 to 0 and from 7.6 to 8 as soon as the batch closes. The stretch
    // is written straight to the transform, not through SetScale, so a frame must run before the
    // label follows: 0.01 / 2 = 0.005 in x.
    EditedLevel level(1);
    engine::GameObject* go = level.tw.Make("Gate");
    go->transform().SetPosition({0.4f, 0, 7.6f});
    engine::GameObject* label = level.tw.Make("Label");
    label->UseTransform<engine::RectTransform>().SetLocalScale({0.01f, 0.01f, 0.01f});
    label->transform().SetParent(&go->transform(), false);
    {
        engine::World::AwakeBatch batch(level.tw.world);
        go->AddComponent<Gate>()->m_Text = &static_cast<engine::RectTransform&>(label->transform());
    }
    EXPECT_TRUE(Near(go->transform().position(), {0, 0, 8}));
    go->transform().SetLocalScale({2, 1, 1});
    level.tw.RunFrames(1);
    EXPECT_TRUE(Near(label->transform().localScale(), {0.005f, 0.01f, 0.01f}, 1e-6f));
}

} // namespace
