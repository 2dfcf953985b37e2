/*
 * Builds one level entry along two paths and checks that both give the same object. The race path
 * runs GameManager::LoadLevel in a playing world, and the editor path runs LevelView::Build on a
 * LevelState made from the same definition. Look turns each copy into a Seen, a plain record of
 * values, so the race's copy can be destroyed before the editor's is built and ExpectSame can
 * still compare the two. Entries that the race refuses for their scale have no race record and are
 * checked against the case table alone.
 */
#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataReport.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Template.h"
#include "game/Editor/LevelState.h"
#include "game/Editor/LevelView.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/Spawnable.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using engine::Vector3;
using RizevOderer::Editor::LevelState;
using RizevOderer::Editor::LevelView;
using RizevOderer::Runner::GameManager;
using RizevOderer::Runner::LevelDefinition;
using RizevOderer::Runner::LevelManager;
using RizevOderer::Runner::Spawnable;
using Entry = LevelDefinition::SpawnableObject;

namespace {

// The name does triple duty: it labels the report, marks a failed parse and forms the template's
// path. The JSON must parse, since the result is dereferenced whatever the check says.
std::shared_ptr<engine::Template> MakeTemplate(const std::string& name, const std::string& json) {
    engine::DataReport report("test:" + name);
    auto j = engine::JsonFile::Parse(json, report);
    EXPECT_TRUE(j.has_value()) << name;
    return std::make_shared<engine::Template>("templates/" + name + ".json", *j);
}

/// What one placed copy is, as the player or the designer sees it.
struct Seen {
    std::string name;
    Vector3 position;
    Vector3 forward;
    Vector3 scale;
    bool spawnable = false;
    // Stays empty when the object has no Spawnable, which keeps "no colour" apart from a colour
    // that happens to be black.
    std::optional<engine::Color> colour;
    bool registered = false;
};

// Colour and registration are read only through a Spawnable. Registered means that this very
// component, compared by pointer, is in the manager's active list; with a null manager it stays
// false.
Seen Look(engine::GameObject& copy, LevelManager* manager) {
    Seen s;
    s.name = copy.name();
    s.position = copy.transform().position();
    s.forward = copy.transform().forward();
    s.scale = copy.transform().localScale();
    if (auto* spawnable = copy.GetComponent<Spawnable>()) {
        s.spawnable = true;
        s.colour = spawnable->BaseColor();
        if (manager) {
            for (Spawnable* a : manager->ActiveSpawnables())
                s.registered = s.registered || a == spawnable;
        }
    }
    return s;
}

// The checks are non-fatal, so one run reports every property that differs. Whether a colour
// exists is compared first, and the values only when both sides have one.
void ExpectSame(const Seen& race, const Seen& editor, const std::string& what) {
    EXPECT_EQ(race.name, editor.name) << what;
    EXPECT_TRUE(testing_support::Near(race.position, editor.position)) << what;
    EXPECT_TRUE(testing_support::Near(race.forward, editor.forward)) << what;
    EXPECT_TRUE(testing_support::Near(race.scale, editor.scale)) << what;
    EXPECT_EQ(race.spawnable, editor.spawnable) << what;
    EXPECT_EQ(race.colour.has_value(), editor.colour.has_value()) << what;
    if (race.colour && editor.colour) {
        EXPECT_EQ(*race.colour, *editor.colour) << what;
    }
    EXPECT_EQ(race.registered, editor.registered) << what;
}

// The race and the editor's view place one entry by one rule: what the race builds, the editor shows,
// except that an entry the race skips for its scale is shown (unscaled and flagged) for fixing.
TEST(LevelPlacing, TheRaceAndTheEditorPlaceTheSameObjectsFromTheSameEntries) {
    app::RegisterAllTypes();
    auto gate = MakeTemplate("PlacedGate", R"({"name": "PlacedGate", "children": [
        {"name": "Post", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Box.json"},
                                        {"type": "MeshRenderer", "materials": ["materials/race/Post.json"]}]}],
        "components": [{"type": "Gate", "m_GateType": "ChangeSpeed", "m_Value": 1}]})");
    auto plain = MakeTemplate("PlacedPlain", R"({"name": "PlacedPlain", "transform": {"scale": [1, 2, 1]}})");
    // Infinity is the second way to spoil a scale, next to a zero axis; both must keep the entry
    // out of the race.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::shared_ptr<engine::Template> prefab;
        Vector3 euler;
        Vector3 scale;
        engine::Color colour;
        // Whether the race builds the entry. The editor must flag exactly the entries where this
        // is false.
        bool raced;
        /// The local scale both show (a spawnable takes the entry's, anything else keeps its own).
        Vector3 shownScale;
    };
    const Case cases[] = {
        {"a spawnable, turned, stretched and red", gate, {0, 90, 0}, {2, 1, 1}, {1, 0, 0, 1}, true, {2, 1, 1}},
        {"a spawnable as authored", gate, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}, true, {1, 1, 1}},
        {"an object that is no spawnable keeps its scale and colour",
         plain,
         {0, 180, 0},
         {3, 3, 3},
         {0, 0, 1, 1},
         true,
         {1, 2, 1}},
        {"a spawnable with a flat scale", gate, {0, 0, 0}, {1, 0, 1}, {1, 1, 1, 1}, false, {1, 1, 1}},
        {"a spawnable with an endless scale", gate, {0, 0, 0}, {inf, 1, 1}, {1, 1, 1, 1}, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world, so copies and managers from one case cannot be counted in
        // the next.
        testing_support::TestWorld tw;
        Entry entry;
        entry.SpawnablePrefab = c.prefab;
        entry.Position = Vector3(1, 0, 20);
        entry.EulerAngles = c.euler;
        entry.Scale = c.scale;
        entry.BaseColor = c.colour;
        // The entry without a template comes first on purpose: skipping it must not stop the valid
        // entry behind it from being placed.
        Entry none;
        none.Position = Vector3(0, 0, 30);
        auto def = std::make_shared<LevelDefinition>();
        def->Spawnables = std::make_shared<std::vector<Entry>>(std::vector<Entry>{none, entry});

        // The race, playing.
        engine::Ref<engine::GameObject> slot;
        GameManager::LoadLevel(def, slot);
        ASSERT_TRUE(slot);
        // Two entries go in, so a raced case leaves one child and a case with a bad scale leaves
        // none. The check is fatal because GetChild(0) below needs that child.
        ASSERT_EQ(slot->transform().childCount(), c.raced ? 1 : 0) << "the entry without a template makes nothing";
        std::optional<Seen> raced;
        if (c.raced) raced = Look(slot->transform().GetChild(0)->gameObject(), slot->GetComponent<LevelManager>());
        // The race's level is destroyed and a frame run before the view is built, so that the
        // editor's copy is judged by its own manager and not by the one from the race.
        engine::Object::Destroy(slot.Get());
        tw.RunFrames(1);

        // The editor's view, editing.
        tw.world.SetPlaying(false);
        LevelView view;
        view.Build(LevelState::From(*def));
        // The editor keeps no entry without a template: it has nothing to show for it.
        ASSERT_EQ(view.copyCount(), 1);
        // Indices count the entries the editor kept. The valid entry is second in the definition
        // but becomes copy 0, because the one before it was dropped.
        engine::GameObject* shown = view.Copy(0);
        ASSERT_NE(shown, nullptr) << "shown, so that the designer can select it";
        // Only the gate template has a mesh to take bounds from; the plain one is a bare
        // transform.
        if (c.prefab == gate) {
            EXPECT_TRUE(view.BoundsOf(0).has_value()) << "it draws, so a press picks it";
        }
        // For the flat scale (1, 0, 1) raced is false, so the copy must be flagged, and the check
        // on shownScale below then expects it at (1, 1, 1).
        EXPECT_EQ(view.Flagged(0), !c.raced);
        EXPECT_FALSE(view.Flagged(1)) << "out of range";
        Seen edited = Look(*shown, LevelManager::Instance());
        EXPECT_TRUE(testing_support::Near(edited.scale, c.shownScale));
        // A skipped entry has no race copy to compare with, so for it only the checks against the
        // case table apply.
        if (raced) ExpectSame(*raced, edited, c.what);
        // These also run for flagged spawnables: a bad scale must cost the copy neither its colour
        // nor its place in the manager's list.
        if (edited.spawnable) {
            EXPECT_EQ(*edited.colour, c.colour);
            EXPECT_TRUE(edited.registered);
        }
        view.Clear();
    }
}

} // namespace
