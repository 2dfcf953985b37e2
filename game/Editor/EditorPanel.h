#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

#include "game/Editor/DistanceRuler.h"
#include "game/Editor/Inspector.h"
#include "game/Editor/OverviewStrip.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace RizevOderer::Editor {

class LevelEditor;

/// The editor's side panel, made of the UI toolkit's widgets on a screen canvas of its own: the
/// level's name and state, the palette of placeable templates, the buttons that work on the
/// selection, undo and redo, the level's fields with steps down and up, and Save, New and Play, with
/// a line for the last message.
class EditorPanel {
  public:
    struct PaletteItem {
        const char* label;
        const char* templatePath;
    };
    /// What the palette offers: the level objects a level places (the race's own props come with it).
    static constexpr PaletteItem k_Palette[] = {{"Coin", "templates/levels/Coin.json"},
                                                {"Key", "templates/levels/Key.json"},
                                                {"Speed gate", "templates/levels/SpeedGate.json"},
                                                {"Size gate", "templates/levels/SizeGate.json"},
                                                {"Obstacle", "templates/levels/Obstacle.json"},
                                                {"Gem", "templates/levels/Gem.json"}};

    /// Canvas units: the panel is laid out on a 1280 x 720 reference, scaled by the screen height.
    static constexpr float k_Width = 340.0f;
    /// Warnings shown at once; the title counts them all.
    static constexpr int k_WarningRows = 6;

    /// Makes the panel's objects (a root "Editor Panel" canvas) wired to `editor`.
    void Build(LevelEditor& editor);
    /// Shows the editor's current state in the labels.
    void Refresh(const LevelEditor& editor);
    engine::GameObject* root() const { return m_Root.Get(); }
    /// The question asked when the window is closed with unsaved edits (a canvas of its own, over the
    /// race as well as the editor).
    engine::GameObject* closeQuestion() const { return m_CloseQuestion.Get(); }
    /// Shows the close question while the editor asks it.
    void RefreshCloseQuestion(const LevelEditor& editor);
    const Inspector& inspector() const { return m_Inspector; }
    const OverviewStrip& strip() const { return m_Strip; }
    const DistanceRuler& ruler() const { return m_Ruler; }
    /// Whether the screen point lies on the panel or the inspector (presses there are the panel's, not the track's).
    bool Contains(engine::Vector2 screen) const;
    /// The template of the palette entry under the screen point; empty for none.
    std::string PaletteAt(engine::Vector2 screen) const;
    /// The box being drawn on the track, between two screen points; HideBox takes it away.
    void ShowBox(engine::Vector2 a, engine::Vector2 b);
    void HideBox();

    // The panel's widgets, laid out from the top left of `parent` in canvas units, y downwards.
    static engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, float x, float y, float w,
                                       float h);
    static engine::Text* Label(engine::Transform& parent, const std::string& name, float x, float y, float w, float h,
                               int size, const std::string& text);
    static engine::Text* Button(engine::Transform& parent, const std::string& label, float x, float y, float w, float h,
                                std::function<void()> onClick, const std::string& name = "");
    /// Makes `host` a screen canvas of the editor's 1280 x 720 layout (matched to the screen's height),
    /// drawn in `sortingOrder` among the editor's overlays.
    static void ScreenCanvas(engine::GameObject& host, int sortingOrder);
    /// A rounded card of `w` by `h` in the middle of `parent` (a dialog's or a list's), in `color`.
    static engine::RectTransform& CentredCard(engine::Transform& parent, float w, float h, engine::Color color);
    /// A one-line number field; `onEnd` gets the text when an edit ends.
    static engine::InputField* Field(engine::Transform& parent, const std::string& name, float x, float y, float w,
                                     float h, std::function<void(const std::string&)> onEnd);

  private:
    void BuildCloseQuestion(LevelEditor& editor);
    /// The box of warnings at the top right of the free view: a row per problem, a press selects.
    void BuildWarnings(LevelEditor& editor);
    void RefreshWarnings(const LevelEditor& editor);

    engine::Ref<engine::GameObject> m_Root;
    engine::Ref<engine::GameObject> m_CloseQuestion;
    engine::Ref<engine::Text> m_CloseText;
    engine::Ref<engine::GameObject> m_Warnings;
    engine::Ref<engine::Text> m_WarningsTitle;
    std::vector<engine::Ref<engine::Text>> m_WarningRows;
    engine::Ref<engine::RectTransform> m_Card;
    std::vector<engine::Ref<engine::Image>> m_PaletteButtons;
    engine::Ref<engine::Image> m_Box;
    Inspector m_Inspector;
    OverviewStrip m_Strip;
    DistanceRuler m_Ruler;
    engine::Ref<engine::InputField> m_NameField;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Info;
    engine::Ref<engine::Text> m_Snap;
    engine::Ref<engine::Text> m_Message;
    std::vector<engine::Ref<engine::Text>> m_FieldValues;
};

} // namespace RizevOderer::Editor
