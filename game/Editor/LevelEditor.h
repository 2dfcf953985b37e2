#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Editor/CommandStack.h"
#include "game/Editor/LevelState.h"
#include "game/Editor/LevelStore.h"
#include "game/Editor/LevelView.h"
#include "game/Editor/Selection.h"
#include "game/Runner/LevelCheck.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
class Scene;
} // namespace engine
namespace RizevOderer::Runner {
class LevelRace;
}

namespace RizevOderer::Editor {

class CameraRig;
class EditorPanel;
class TestPlayCard;

/// The level editor: one level laid out in editing mode. It keeps the level as it is edited, the
/// undo steps and the selection, shows the level through its view, reads the pointer (select and
/// drag on the track; the panel's buttons for everything else) and the keys, saves the level to the
/// player's levels folder and races it. The single instance lives on the editor's root object.
class LevelEditor : public engine::Component {
  public:
    LevelEditor();
    ~LevelEditor() override;
    BR_COMPONENT(LevelEditor)
    bool RunsInEditMode() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    static LevelEditor* Instance() { return s_Instance.Get(); }

    /// The level fields the panel steps.
    enum class Field { Length, Width, BufferStart, BufferEnd, Thickness, Grid };

    /// Opens level `name` (the player's own copy first, then the shipped one; a new name starts an
    /// empty level). False when the file exists but does not load: the loader's reasons are on the
    /// error log and nothing is opened.
    bool Open(const std::string& name, const std::string& dataDir);

    // Editing, each one undoable step.
    /// Places a copy of the template at `path` on the centre line where the camera looks.
    void Drop(const std::string& templatePath);
    void Select(int index);
    /// Moves the selected object to `position` (before snapping).
    void MoveSelected(engine::Vector3 position);
    /// A quarter turn about the vertical axis.
    void RotateSelected();
    /// Multiplies the selected object's scale.
    void ScaleSelected(float factor);
    /// The next colour of the editor's palette; a translucent object stays as translucent.
    void RecolourSelected();
    void DuplicateSelected();
    void DeleteSelected();
    void Undo();
    void Redo();
    /// One step up (+1) or down (-1) of a level field.
    void StepField(Field field, int direction);
    void SetField(Field field, float value);
    void SetSnapToGrid(bool snap);

    /// The name the level is saved under from now on (a file name of its own: no folders, no "..",
    /// nothing unprintable); a refused name is the panel's message and the name stays.
    bool Rename(const std::string& name);
    /// Writes the level to DATA/levels/NAME.json; a refusal or failure is the panel's message.
    bool Save();
    /// An empty level of the same name (undoable).
    void New();
    /// Races the level as edited, through the same path as `--level`, without the race's own results
    /// and with a store of its own (the designer's stored progress stays as it is); Escape, or the
    /// result card's button, comes back. `fromCamera`: the race starts where the camera looks (the
    /// stretch before it left out).
    void Play(bool fromCamera = false);
    void PlayFromCamera() { Play(true); }
    /// The list of templates a test play races with (the race's own, without its results panel).
    static constexpr const char* k_TestPlayTemplates = "templates/race/EditorRace.json";
    /// The level as raced from `z` on: shorter by `z`, the objects before it left out, the rest moved
    /// back by `z`.
    static std::shared_ptr<Runner::LevelDefinition> FromSpot(const Runner::LevelDefinition& level, float z);
    TestPlayCard* testPlayCard() const { return m_Card.Get(); }
    /// What would not work in the level as shown (LevelCheck), kept up to date as it is edited.
    const std::vector<Runner::LevelCheck::Problem>& problems() const { return m_Problems; }
    /// Selects the object a problem is about and brings it into view.
    void ShowProblem(int problem);
    /// Back from a race to the level as it was edited.
    void StopPlaying();
    /// The window is being closed: true when nothing would be lost; with unsaved edits the editor asks
    /// (Save, Discard, Cancel) and the window stays until the designer answers.
    bool MayClose();
    /// The answers to that question: Save quits once the level is saved, Discard quits without it,
    /// Cancel goes on editing.
    void CloseSaving();
    void CloseDiscarding();
    void CancelClose();
    bool askingToClose() const { return m_AskingToClose; }
    /// The run is ended from outside: unsaved edits go to the level's recovery file, which the next
    /// Open of the same name reads back. False when there was nothing to keep or it could not be written.
    bool WriteRecovery();

    // What the editor shows.
    const std::string& levelName() const { return m_Name; }
    const LevelState& state() const { return m_State; }
    const CommandStack& commands() const { return m_Commands; }
    int selected() const { return m_Selection.index(); }
    bool dirty() const { return m_Commands.dirty(); }
    bool playing() const { return m_Playing; }
    const std::string& message() const { return m_Message; }
    const LevelView& view() const { return m_View; }
    LevelView& view() { return m_View; }
    CameraRig* cameraRig() const { return m_Rig.Get(); }
    static float FieldValue(const LevelState& state, Field field);
    static const char* FieldLabel(Field field);

    /// The scene the editor's objects are made in.
    static constexpr const char* k_SceneName = "Editor";

    /// The level as shown: the state with every object where it stands after snapping.
    std::shared_ptr<Runner::LevelDefinition> AsShown() const;

  private:
    void Commit(const std::string& label, LevelState next);
    void Show(const LevelState& state);
    void SetMessage(std::string message);
    void HandlePointer();
    void HandleKeys();
    void FitCamera();
    void SetEditorObjectsActive(bool active);

    static engine::Ref<LevelEditor> s_Instance;
    std::string m_Name;
    std::unique_ptr<LevelStore> m_Store;
    /// The definition saved through: the level's own file's object, or a new one.
    std::shared_ptr<Runner::LevelDefinition> m_Document;
    LevelState m_State;
    CommandStack m_Commands;
    Selection m_Selection;
    LevelView m_View;
    std::unique_ptr<EditorPanel> m_Panel;
    engine::Ref<CameraRig> m_Rig;
    engine::Ref<engine::GameObject> m_Scenery;
    std::string m_Message;
    int m_ColourIndex = 0;
    /// The close question is on screen.
    bool m_AskingToClose = false;
    /// The selection whose unusable scale was last told; -1 for none.
    int m_FlagToldFor = -1;

    // The pointer on the track.
    bool m_PointerOnPanel = false;
    int m_DragIndex = -1;
    engine::Vector3 m_DragStart;
    engine::Vector3 m_DragTarget;
    engine::Vector3 m_GrabOffset;
    bool m_Dragged = false;

    // A race of the edited level.
    bool m_Playing = false;
    bool m_StopRequested = false;
    std::unique_ptr<Runner::LevelRace> m_Race;
    engine::Ref<TestPlayCard> m_Card;
    std::vector<Runner::LevelCheck::Problem> m_Problems;
    /// Frames left before the problems are looked for again (the copies snap in their own update).
    int m_CheckFrames = 2;
    /// The designer's store, set aside while a test play writes into a throwaway one.
    std::unique_ptr<engine::PreferenceStore> m_DesignerStore;
    void RestoreDesignerStore();
};

} // namespace RizevOderer::Editor
