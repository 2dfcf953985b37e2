/*
 * Loads scenes from JSON text and checks the resulting objects, component fields, references,
 * event calls and shared assets. The fixture turns each text into a scene, and the tests then look
 * objects up by name and read their Probe and Clicker components. A round trip through the writer
 * checks that saving a scene loses nothing the writer would write again.
 */
#include "tests/engine/data/DataFixture.h"

#include "engine/data/JsonFile.h"
#include "engine/data/SceneWriter.h"

using namespace datatest;

namespace {

// Hero comes before Side in the list, so its references to Side point forward and can be bound
// only once Side exists.
const char* k_FullScene = R"([
  { "name": "Hero", "tag": "Player", "layer": 8,
    "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
    "components": [
      { "type": "Probe", "m_Flag": true, "m_Count": 7, "m_Speed": 0.2, "m_Precise": 0.1, "m_Label": "hi",
        "m_Size": [3, 4], "m_Offset": [0.5, -1, 2], "m_Turn": [0, 0, 90], "m_Tint": "#ff000080",
        "m_Mode": "Fast", "m_Target": "Hero/Gun", "m_Point": "Hero/Gun/Tip", "m_Other": "Side",
        "m_Any": {"path": "Side", "component": "Probe"}, "m_List": [1, 2, 3], "m_Targets": ["Side", "Hero"],
        "m_Inner": {"a": 5}, "m_Inners": [{"b": 2}, {"a": 9, "b": 3}], "m_Event": "events/Won.json",
        "onClick": [ {"target": "Side", "component": "Clicker", "method": "Click"},
                     {"target": "Side", "component": "Clicker", "method": "Add", "argument": 2.5},
                     {"target": "Side", "method": "SetActive", "argument": false} ] }
    ],
    "children": [ { "name": "Gun", "children": [ { "name": "Tip", "active": false } ] } ] },
  { "name": "Side", "components": [ { "type": "Clicker" }, { "type": "Probe", "enabled": false } ] }
])";

} // namespace

TEST_F(DataFixture, LoadsObjectsFieldsAndReferences) {
    // Hero's m_Event names this file, so it must be written before the scene is loaded.
    Write("events/Won.json", R"({"type": "TestEvent", "Count": 3})");
    SceneHandle h = LoadObjects("Full", k_FullScene);
    ASSERT_TRUE(h.IsValid()) << AllErrors();
    EXPECT_EQ(SceneManager::GetActiveScene(), h);
    EXPECT_EQ(h.Get()->path(), "scenes/Full.json");
    ASSERT_EQ(h.Get()->rootCount(), 2);

    GameObject* hero = Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->layer(), 8);
    EXPECT_FLOAT_EQ(hero->transform().localPosition().y, 2.0f);
    EXPECT_NEAR(hero->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hero->transform().localScale().x, 2.0f);
    Transform* tip = hero->transform().Find("Gun/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->gameObject().activeSelf());

    auto* p = hero->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_Flag);
    EXPECT_EQ(p->m_Count, 7);
    // Compared exactly: 0.2 must become the nearest float, and m_Precise must be the double 0.1,
    // with no detour through float.
    EXPECT_EQ(p->m_Speed, 0.2f);
    EXPECT_EQ(p->m_Precise, 0.1);
    EXPECT_EQ(p->m_Label, "hi");
    EXPECT_EQ(p->m_Size.y, 4.0f);
    EXPECT_EQ(p->m_Offset.z, 2.0f);
    EXPECT_NEAR(p->m_Turn.EulerAngles().z, 90.0f, 1e-3f);
    // The last hex pair of "#ff000080" is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->m_Tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p->m_Mode, Mode::Fast);
    GameObject* side = Find("Side");
    EXPECT_EQ(p->m_Target.Get(), &hero->transform().Find("Gun")->gameObject());
    EXPECT_EQ(p->m_Point.Get(), tip);
    // The bare path "Side" ends at the Probe there, although a Clicker is listed first. m_Any
    // names its component outright and reaches the same one.
    EXPECT_EQ(p->m_Other.Get(), side->GetComponent<Probe>());
    EXPECT_EQ(p->m_Any.Get(), side->GetComponent<Probe>());
    EXPECT_EQ(p->m_List, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->m_Targets.size(), 2u);
    EXPECT_EQ(p->m_Targets[1].Get(), hero);
    EXPECT_EQ(p->m_Inner.a, 5);
    EXPECT_EQ(p->m_Inner.b, 0.5f); // missing members keep their defaults
    ASSERT_EQ(p->m_Inners.size(), 2u);
    // The first list entry gives only b, so a stays at its default of 1.
    EXPECT_EQ(p->m_Inners[0].a, 1);
    EXPECT_EQ(p->m_Inners[1].b, 3.0f);
    ASSERT_NE(p->m_Event, nullptr);
    EXPECT_EQ(p->m_Event->Count, 3);
    EXPECT_TRUE(p->m_Event->loaded);
    EXPECT_FALSE(side->GetComponent<Probe>()->enabled());

    // References are bound before any Awake runs.
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_TRUE(p->targetSetAtAwake);

    // Runs all three stored calls: Click raises clicks to 1, Add passes 2.5 to the total, and
    // SetActive, which names no component, acts on the Side object itself.
    p->onClick.Invoke();
    EXPECT_EQ(side->GetComponent<Clicker>()->clicks, 1);
    EXPECT_FLOAT_EQ(side->GetComponent<Clicker>()->total, 2.5f);
    EXPECT_FALSE(side->activeSelf());
    EXPECT_TRUE(Log::Errors().empty()) << AllErrors();
}

TEST_F(DataFixture, AnAssetIsLoadedOnceAndShared) {
    Write("events/Won.json", R"({"type": "TestEvent"})");
    // The two objects spell the path differently, one with a leading "content/". Both must lead to
    // the same asset, not to two copies.
    const char* objects = R"([{"name": "A", "components": [{"type": "Probe", "m_Event": "events/Won.json"}]},
                              {"name": "B", "components": [{"type": "Probe", "m_Event": "content/events/Won.json"}]}])";
    ASSERT_TRUE(LoadObjects("One", objects).IsValid()) << AllErrors();
    auto first = Find("A")->GetComponent<Probe>()->m_Event;
    EXPECT_EQ(first, Find("B")->GetComponent<Probe>()->m_Event);
    ASSERT_TRUE(LoadObjects("Two", objects).IsValid());
    EXPECT_EQ(first, Find("A")->GetComponent<Probe>()->m_Event); // same object in the next scene
    // The registry reports the short form of the path, whichever spelling asked for the asset.
    EXPECT_EQ(AssetRegistry::Current()->PathOf(*first), "events/Won.json");
}

// Two written forms are compared, one from the original scene and one from its reloaded copy.
// Since a field missing from both would go unnoticed that way, a few values are also checked
// directly on the reloaded objects.
TEST_F(DataFixture, WriteThenLoadGivesTheSameScene) {
    Write("events/Won.json", R"({"type": "TestEvent"})");
    Write("templates/Ball.json", R"({"name": "Ball"})");
    std::string objects = k_FullScene;
    // Slips a template reference in front of the "m_Event" key. The inserted text ends with a
    // comma, which keeps the JSON valid, and if the key were ever renamed, find would return npos
    // and insert would throw.
    objects.insert(objects.find("\"m_Event\""), "\"m_Prefab\": \"templates/Ball.json\", ");
    ASSERT_TRUE(LoadObjects("Full", objects).IsValid()) << AllErrors();
    Json first = SceneWriter::WriteScene(*SceneManager::GetActiveScene().Get());
    Write("scenes/Again.json", first.dump(2));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Again").IsValid()) << AllErrors() << first.dump(2);
    Json second = SceneWriter::WriteScene(*SceneManager::GetActiveScene().Get());
    EXPECT_EQ(first.dump(2), second.dump(2));
    auto* p = Find("Hero")->GetComponent<Probe>();
    EXPECT_EQ(p->m_Speed, 0.2f);
    EXPECT_EQ(p->m_Other.Get(), Find("Side")->GetComponent<Probe>());
    EXPECT_EQ(p->onClick.calls().size(), 3u);
    // The float must be written as 0.2 and not as its longer double value 0.2000000029…; the comma
    // in the search text rules out further digits. dump() without an indent puts no space after
    // the colon.
    EXPECT_NE(first.dump().find("\"m_Speed\":0.2,"), std::string::npos) << first.dump();
    EXPECT_TRUE(Log::Errors().empty()) << AllErrors();
}

TEST_F(DataFixture, ColoursAcceptListsAndHex) {
    // Three numbers or six hex digits leave alpha at 1. A fourth number or a fourth hex pair sets
    // it, so "#FF000000" is red with alpha 0, and upper-case digits are accepted too.
    struct Case {
        const char* json;
        Color expected;
    } cases[] = {
        {"[1, 0.5, 0]", Color(1, 0.5f, 0, 1)},
        {"[0, 0, 1, 0.25]", Color(0, 0, 1, 0.25f)},
        {"\"#00ff00\"", Color(0, 1, 0, 1)},
        {"\"#FF000000\"", Color(1, 0, 0, 0)},
    };
    for (auto& c : cases) {
        // The raw string stops right after the "m_Tint" key, so the case's JSON is its value and
        // the tail closes the component, its list, the object and the outer list.
        std::string objects =
            std::string(R"([{"name": "C", "components": [{"type": "Probe", "m_Tint": )") + c.json + "}]}]";
        ASSERT_TRUE(LoadObjects("Colour", objects).IsValid()) << c.json << AllErrors();
        EXPECT_EQ(Find("C")->GetComponent<Probe>()->m_Tint, c.expected) << c.json;
    }
}
