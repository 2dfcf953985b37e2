/*
 * Builds a canvas from JSON text and checks that layout, enum names, object references and click
 * bindings all survive the loading. The types are registered first, the scene is built inside an
 * awake batch, and one frame runs before anything is looked up. A tap on the Mute button then has
 * to travel through its data-defined call to the Toggle on another object.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/data/DataReport.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModule.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Music's Toggle names its graphic by a path to a child that appears further down, so the
// reference can be resolved only once that child exists. The fillAmount of 1.7 is out of range on
// purpose.
const char* k_Scene = R"({
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas", "sortingOrder": 2 } ],
      "children": [
        { "name": "Music",
          "rectTransform": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0],
                             "sizeDelta": [100, 100] },
          "components": [ { "type": "Image", "sprite": "RoundedFrame" }, { "type": "Toggle", "graphic": "Canvas/Music/Check" } ],
          "children": [ { "name": "Check", "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                          "components": [ { "type": "Image", "sprite": "IconCheck" } ] } ] },
        { "name": "Mute",
          "rectTransform": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10],
                             "sizeDelta": [200, 80] },
          "components": [
            { "type": "Image", "sprite": "RoundedButton", "imageType": "Sliced" },
            { "type": "Button", "onClick": [ { "target": "Canvas/Music", "component": "Toggle", "method": "SetIsOn", "argument": false } ] } ],
          "children": [ { "name": "Label", "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                          "components": [ { "type": "Text", "text": "Mute", "alignment": "UpperLeft", "effect": "Shadow" } ] } ] },
        { "name": "Power",
          "rectTransform": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 40] },
          "components": [ { "type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1.7 } ] }
      ] }
  ]
})";

TEST(UiSceneData, WidgetsLoadFromSceneFilesAndTheirBindingsWork) {
    // Comes before the build because the scene names its component types and the bound method as
    // strings.
    RegisterUiTypes();
    ui_test::UiWorld w;
    Scene& scene = w.world.CreateScene("UiData");
    w.world.SetActiveScene(scene);
    DataReport report("UiData.json");
    {
        World::AwakeBatch batch(w.world);
        SceneBuilder builder(w.world, scene);
        ASSERT_TRUE(builder.BuildScene(Json::parse(k_Scene), report));
    }
    ASSERT_TRUE(report.ok());
    w.RunFrames(1);
    GameObject* mute = GameObject::Find("Canvas/Mute");
    ASSERT_NE(mute, nullptr);
    auto corners = dynamic_cast<RectTransform&>(mute->transform()).worldCorners();
    // Corner 2 is the top right one. Anchor and pivot are both (1, 1), so on a 1080 x 1920 canvas
    // the offset of -10 gives (1070, 1910) whatever the button's size.
    EXPECT_NEAR(corners[2].x, 1070, 1e-3);
    EXPECT_NEAR(corners[2].y, 1910, 1e-3);
    EXPECT_EQ(mute->GetComponentInChildren<Text>()->alignment, TextAnchor::UpperLeft);

    auto* toggle = GameObject::Find("Canvas/Music")->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->graphic);
    // Inside Mute, which covers x 870..1070 and y 1830..1910, and far from Music's 100 x 100 box
    // in the opposite corner; the toggle can change only through the button's onClick call.
    w.Tap({1000, 1880});
    EXPECT_FALSE(toggle->isOn());
    w.RunFrames(1);
    EXPECT_FALSE(toggle->graphic->enabled());

    auto* power = GameObject::Find("Canvas/Power")->GetComponent<Image>();
    // 1.7 has been clamped to 1, and the report was still ok: an amount out of range is corrected,
    // not refused.
    EXPECT_EQ(power->fillAmount(), 1.0f);
    EXPECT_EQ(power->fillMethod, FillMethod::Radial360);
    EXPECT_TRUE(Log::Errors().empty());
}

} // namespace
