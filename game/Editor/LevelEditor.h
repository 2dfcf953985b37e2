#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/Editor/CommandStack.h"
#include "game/Editor/HelpCard.h"
#include "game/Editor/LevelList.h"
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

    /// Opens another level in place of this one (from the level list). With unsaved edits the first
    /// call only says so: the same call again opens it without them. False when nothing was opened.
    bool OpenLevel(const std::string& name);
    void ShowLevelList();
    void HideLevelList();
    bool levelListShown() const { return m_List.shown(); }
    /// The card of shortcuts (F1).
    void ShowHelp(bool shown);
    void ToggleHelp() { ShowHelp(!m_Help.shown()); }
    bool helpShown() const { return m_Help.shown(); }

    // Editing, each one undoable step. What works on "the selection" works on every selected object.
    /// Places a copy of the template at `path` on the centre line where the camera looks.
    void Drop(const std::string& templatePath);
    /// Places a copy of the template at `path` at the ground point `spot` (kept on the slab, at the
    /// template's own height); moved along the track, a step at a time, off any object standing there.
    void PlaceAt(const std::string& templatePath, engine::Vector3 spot);
    /// The palette's object: each press on the track places one until Escape (or the same entry again).
    void Arm(const std::string& templatePath);
    void Disarm();
    const std::string& placing() const { return m_Placing; }
    void Select(int index);
    /// Shift-click: adds the object to the selection, or takes it out.
    void ToggleSelected(int index);
    void SelectAll();
    const Selection& selection() const { return m_Selection; }
    /// Moves the primary selected object to `position` (before snapping), the others with it.
    void MoveSelected(engine::Vector3 position);
    /// Turns the selection about the vertical axis (15 degrees a press, 90 with Shift).
    void RotateSelected(float degrees = k_RotateStep);
    static constexpr float k_RotateStep = 15.0f;
    static constexpr float k_RotateBigStep = 90.0f;
    /// Multiplies the selected objects' scale.
    void ScaleSelected(float factor);
    /// The next colour of the editor's palette; a translucent object stays as translucent.
    void RecolourSelected();
    /// Copies of the selection beside it.
    void DuplicateSelected();
    void DeleteSelected();
    /// The selection to the editor's clipboard; Paste places it where the camera looks.
    void CopySelected();
    void Paste();
    size_t clipboardSize() const { return m_Clipboard.size(); }
    /// What the inspector sets, per axis (0 x, 1 y, 2 z).
    enum class Property { Position, Rotation, Scale };
    /// One axis of the selection, one step: a position moves the primary there and the others with it;
    /// a rotation (degrees) or a scale goes to every selected object. A scale outside 0.1..20, or a value
    /// that is not finite, is refused with a message.
    bool SetSelected(Property property, int axis, float value);
    /// The inspector's text for that axis; false (and a message) when it is no number.
    bool SetSelectedText(Property property, int axis, const std::string& text);
    /// Every selected object takes the colour (each keeps its own translucency).
    void SetSelectedColour(engine::Color colour);
    /// The value on the primary's own template where it has one (a gate's amount): "Speed +3"; empty
    /// for none.
    std::string TemplateValue() const;
    /// The colours the inspector offers (the game's friendly palette).
    static const std::vector<engine::Color>& Colours();
    /// Where an entry stands once snapped, as its copy shows it.
    static engine::Vector3 Snapped(const LevelState& state, const Runner::LevelDefinition::SpawnableObject& entry);
    void Undo();
    void Redo();
    /// One step up (+1) or down (-1) of a level field.
    void StepField(Field field, int direction);
    void SetField(Field field, float value);
    void SetSnapToGrid(bool snap);

    /// The name the level is saved under from now on, by the game's one rule for level names
    /// (Runner::LevelName); a refused name is the panel's message, with the rule's reason, and the name stays.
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
    /// The one name an object has everywhere in the editor (palette, status line, messages): the
    /// palette's for the palette's templates, else the template file's own name.
    static std::string ObjectName(const std::string& templatePath);
    static std::string ObjectName(const Runner::LevelDefinition::SpawnableObject& entry);
    /// "Coin", or "3 objects" for a selection of several; empty for none.
    std::string SelectionName() const;
    static const char* FieldLabel(Field field);

    /// Where the camera looks when a level opens: near enough to the start that the start line shows
    /// at the bottom of the view (it sees from about 15.5 before its focus at the opening distance).
    static constexpr float k_OpeningFocus = 12.0f;
    /// The scene the editor's objects are made in.
    static constexpr const char* k_SceneName = "Editor";

    /// The level as shown: the state with every object where it stands after snapping.
    std::shared_ptr<Runner::LevelDefinition> AsShown() const;

  private:
    /// Reads level `name` into the editor (the state, the undo steps, the name); false when its file
    /// does not load.
    bool Load(const std::string& name);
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
    /// The palette's template each press on the track places; empty when none is armed.
    std::string m_Placing;
    /// A level asked to be opened while there were unsaved edits: asking again opens it.
    std::string m_PendingOpen;
    HelpCard m_Help;
    LevelList m_List;
    std::vector<Runner::LevelDefinition::SpawnableObject> m_Clipboard;
    /// The close question is on screen.
    bool m_AskingToClose = false;
    /// The selection whose unusable scale was last told; -1 for none.
    int m_FlagToldFor = -1;

    /// Adds `entries` to `next` along the track from where they are, a grid step at a time, until
    /// none stands on an object already there; selects them.
    void AddOffOthers(const std::string& label, LevelState next,
                      std::vector<Runner::LevelDefinition::SpawnableObject> entries);
    /// A new object's spot: on the slab, between the start and the finish line.
    engine::Vector3 OnSlab(engine::Vector3 spot) const;
    /// A dragged object's spot: on the slab, run-up and run-out included.
    engine::Vector3 KeptOnSlab(engine::Vector3 spot) const;
    /// Where a drag puts selected entry `index`, which stood at `start` when it began.
    engine::Vector3 DragSpot(int index, engine::Vector3 start) const;

    // The pointer on the track.
    bool m_PointerOnPanel = false;
    /// A press on a palette entry: let go over the track, it places the entry there.
    std::string m_PaletteDrag;
    int m_DragIndex = -1;
    /// The dragged objects' designer's spots when the drag began (the selection's).
    std::vector<std::pair<int, engine::Vector3>> m_DragStarts;
    engine::Vector3 m_DragStart;
    engine::Vector3 m_DragTarget;
    engine::Vector3 m_GrabOffset;
    bool m_Dragged = false;
    /// A box being drawn from `m_BoxFrom` on the empty track; Shift adds what it takes in.
    bool m_Boxing = false;
    /// A press on the overview strip: the camera follows it.
    bool m_StripDrag = false;
    bool m_BoxAdds = false;
    engine::Vector2 m_BoxFrom;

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
