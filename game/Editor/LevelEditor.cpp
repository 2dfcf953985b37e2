/*
 * Edits one level as a LevelState value: an edit copies the state, changes the copy and hands it
 * to Commit, which puts before and after on the undo stack and has Show bring view, selection and
 * camera range into line. Open makes the store, camera and panel the rest works on. Update turns
 * keys and pointer into edits; LateUpdate then refreshes outline, warnings and panel. Play
 * replaces the editor's objects with a race on a throwaway preference store, and m_Playing holds
 * off changes to the state until StopPlaying's work at the end of the frame has put things back.
 */
#include "game/Editor/LevelEditor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/Editor/CameraRig.h"
#include "game/Editor/EditorPanel.h"
#include "game/Editor/NumberText.h"
#include "game/Editor/TestPlayCard.h"
#include "game/Runner/Gate.h"
#include "game/Runner/LevelName.h"
#include "game/Runner/LevelRace.h"
#include "game/Runner/RaceTemplates.h"
#include "game/Runner/Spawnable.h"

#include <algorithm>
#include <cmath>

namespace RizevOderer::Editor {

using engine::GameObject;
using engine::Input;
using engine::Vector3;
using Runner::LevelDefinition;

engine::Ref<LevelEditor> LevelEditor::s_Instance;

namespace {
/// What a new level starts from (a track with its ground, start line and finish line).
constexpr const char* k_NewLevelPath = "editor/NewLevel.json";
/// The sky's sun and the sea around the track while editing.
constexpr const char* k_SceneryPath = "templates/levels/Scenery.json";
/// The persistent scene a race of the edited level is loaded beside.
constexpr const char* k_RaceScene = "EditorRace";

/// Scales stay within these factors per axis.
constexpr float k_MinScale = 0.1f;
constexpr float k_MaxScale = 20.0f;

// Rounds to hundredths, so repeated steps do not pile up float error: 1.2345 becomes 1.23.
float Rounded(float v) { return std::round(v * 100.0f) / 100.0f; }

/// The level a new name starts with: the shipped starting point, or the definition's own defaults.
LevelState NewLevelState() {
    // Without a registry or a loadable starting file the level still opens, on the defaults. The
    // entries are cleared in both cases, so a new level has no objects.
    auto* assets = engine::AssetRegistry::Current();
    std::shared_ptr<LevelDefinition> start = assets ? assets->Load<LevelDefinition>(k_NewLevelPath) : nullptr;
    LevelState s = start ? LevelState::From(*start) : LevelState();
    s.Entries.clear();
    return s;
}

} // namespace

// The palette's label wins, so "templates/levels/SpeedGate.json" reads "Speed gate". For other
// paths the file name up to its first dot is used: "a/Tree.big.json" gives "Tree". A path without
// a slash works too, as npos + 1 wraps to 0, and an empty path gives an empty name.
std::string LevelEditor::ObjectName(const std::string& templatePath) {
    for (const auto& item : EditorPanel::k_Palette)
        if (templatePath == item.templatePath) return item.label;
    std::string name = templatePath.substr(templatePath.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

// An entry that has lost its template gets an empty name instead of a null access.
std::string LevelEditor::ObjectName(const LevelDefinition::SpawnableObject& entry) {
    return ObjectName(entry.SpawnablePrefab ? entry.SpawnablePrefab->path() : std::string());
}

LevelEditor::LevelEditor() = default;
LevelEditor::~LevelEditor() = default;

// HandlePointer reads Input's touches, so tracking is switched on here and off again in OnDisable;
// the two calls must stay paired.
void LevelEditor::OnEnable() {
    s_Instance = this;
    Input::EnableTouchTracking();
}

void LevelEditor::OnDisable() { Input::DisableTouchTracking(); }

// The race is stopped while its throwaway store is still in place, and the designer's preferences
// come back after that. Outside a race both steps do nothing.
void LevelEditor::OnDestroy() {
    if (m_Race) m_Race->Stop();
    m_Race.reset();
    RestoreDesignerStore();
    m_View.Clear();
}

// Replaces name, document, state, undo history and selection with those of the named level. A name
// with no file starts a new level and counts as success. The view and the camera are not touched
// here; Open and OpenLevel bring them up to date afterwards.
bool LevelEditor::Load(const std::string& name) {
    bool found = false;
    std::shared_ptr<LevelDefinition> loaded = m_Store->Load(name, found);
    // A file that exists but does not load ends the call before anything is changed, so the level
    // that was open stays whole.
    if (found && !loaded) return false;
    m_Name = name;
    m_Document = std::make_shared<LevelDefinition>();
    if (loaded) {
        // A copy of its own: the shipped level's asset stays as shipped whatever is saved.
        m_Document->SaveValues(*loaded);
        m_State = LevelState::From(*m_Document);
        SetMessage("Opened " + m_Store->Find(name));
    } else {
        m_State = NewLevelState();
        SetMessage("New level " + name);
    }
    // The freshly loaded state counts as saved. When a recovery is found, the history is cleared a
    // second time with false, so the recovered edits count as unsaved.
    m_Commands.Clear(true);
    // Edits a run ended from outside kept: back as they were, still unsaved.
    if (std::shared_ptr<LevelDefinition> recovered = m_Store->LoadRecovery(name)) {
        m_State = LevelState::From(*recovered);
        m_Commands.Clear(false);
        SetMessage("Recovered unsaved edits from " + m_Store->recoveryPath(name) + " (not saved yet)");
    }
    m_Selection.Clear();
    m_Placing.clear();
    m_PendingOpen.clear();
    return true;
}

// Sets the editor up in order: the store, the level, then the objects. When the level does not
// load, false comes back before any object has been made. The view is built last, from the state
// Load left.
bool LevelEditor::Open(const std::string& name, const std::string& dataDir) {
    auto* assets = engine::AssetRegistry::Current();
    if (!assets) return false;
    m_Store = std::make_unique<LevelStore>(dataDir, assets->contentRoot());
    if (!Load(name)) return false;

    // The editor's own objects outlive the scenes a race of the level loads (the results' button
    // loads the main menu in single mode).
    engine::World& world = *engine::World::Current();
    GameObject* rig = GameObject::Create("Editor Camera");
    rig->SetTag("MainCamera");
    m_Rig = rig->AddComponent<CameraRig>();
    world.DontDestroyOnLoad(*rig);
    if (auto scenery = assets->LoadTemplate(k_SceneryPath))
        if (GameObject* s = engine::Instantiate(*scenery)) {
            m_Scenery = s;
            world.DontDestroyOnLoad(*s);
        }
    m_Panel = std::make_unique<EditorPanel>();
    m_Panel->Build(*this);
    world.DontDestroyOnLoad(*m_Panel->root());
    world.DontDestroyOnLoad(*m_Panel->closeQuestion());
    m_Help.Build();
    world.DontDestroyOnLoad(*m_Help.root());
    m_List.Build(*this);
    world.DontDestroyOnLoad(*m_List.root());
    world.DontDestroyOnLoad(gameObject());
    FitCamera();
    if (m_Rig) {
        // A track shorter than the opening focus is looked at from its finish, not from beyond it.
        m_Rig->focusZ = std::min(k_OpeningFocus, m_State.level().LevelLength);
        // Tells the camera how much of the screen's left side the panel covers.
        m_Rig->leftCover = EditorPanel::k_Width;
    }
    m_View.Build(m_State);
    return true;
}

void LevelEditor::SetMessage(std::string message) { m_Message = std::move(message); }

// With unsaved edits the first call just remembers the name and warns; a second call with the same
// name goes through. Asking for A and then B warns again for B, because the remembered name no
// longer matches. Returns true when the level has been opened.
bool LevelEditor::OpenLevel(const std::string& name) {
    if (m_Playing || !m_Store) return false;
    if (dirty() && m_PendingOpen != name) {
        m_PendingOpen = name;
        SetMessage("Unsaved edits: Save them, or press " + name + " again to open it without them");
        return false;
    }
    // Kept because Load overwrites m_Name, and the old level's recovery is removed by that name
    // further down.
    const std::string previous = m_Name;
    if (!Load(name)) {
        SetMessage("Cannot open " + name + ": its file does not load (see the error log)");
        return false;
    }
    // Given up by opening another level: the old one's recovery goes with them.
    if (previous != name) m_Store->RemoveRecovery(previous);
    m_List.Hide();
    m_View.Build(m_State);
    FitCamera();
    if (m_Rig) m_Rig->focusZ = std::min(k_OpeningFocus, m_State.level().LevelLength);
    m_CheckFrames = 2;
    return true;
}

// The list and the help card take each other's place, so one of them shows at a time.
void LevelEditor::ShowLevelList() {
    if (m_Playing || !m_Store) return;
    m_Help.Show(false);
    m_List.Show(m_Store->List(), m_Name);
}

void LevelEditor::HideLevelList() { m_List.Hide(); }

// Showing is refused during a race, but hiding is let through at any time.
void LevelEditor::ShowHelp(bool shown) {
    if (m_Playing && shown) return;
    if (shown) m_List.Hide();
    m_Help.Show(shown);
}

// Lets the camera range over run-up and run-out as well: a length of 100 with buffers of 5 and 8
// gives -5 to 108. It has to run again whenever one of those fields may have changed, which is why
// Show calls it.
void LevelEditor::FitCamera() {
    if (CameraRig* rig = m_Rig.Get()) {
        rig->minZ = -m_State.level().LevelLengthBufferStart;
        rig->maxZ = m_State.level().LevelLength + m_State.level().LevelLengthBufferEnd;
    }
}

// Brings everything that follows from the state into line with it, after a commit, an undo or a
// redo. The selection is fitted to the new number of entries, so no index is left pointing past
// the end.
void LevelEditor::Show(const LevelState& state) {
    // Has LateUpdate look for problems in this frame's and the next frame's pass, since the copies
    // take their snapped places in their own updates.
    m_CheckFrames = 2;
    m_View.Sync(state);
    m_Selection.Fit(static_cast<int>(state.Entries.size()));
    FitCamera();
}

// The one way a new state becomes an undo step. The stack is given m_State as the state before, so
// the push must come ahead of the assignment. Callers check m_Playing themselves; nothing here
// does.
void LevelEditor::Commit(const std::string& label, LevelState next) {
    m_Commands.Push(label, m_State, next);
    m_State = std::move(next);
    Show(m_State);
    SetMessage(label);
}

// Gives the place an object is shown at, without changing the entry. Snapping needs the entry's
// own flag and the level's.
Vector3 LevelEditor::Snapped(const LevelState& state, const LevelDefinition::SpawnableObject& entry) {
    const LevelDefinition& level = state.level();
    // One of the three conditions missing leaves the position exactly as it is stored.
    if (!entry.SnapToGrid || !level.SnapToGrid || !level.SnapsToGrid()) return entry.Position;
    // The spawnable's rule: the nearest grid line, a half to the even one; height kept.
    const float g = level.GridSize;
    return Vector3(g * std::nearbyint(entry.Position.x / g), entry.Position.y,
                   g * std::nearbyint(entry.Position.z / g));
}

// Placing keeps to the raced stretch, from 0 to the length, whereas KeptOnSlab lets a drag go onto
// the buffers too. With a width of 8, x is held to -4 to 4.
Vector3 LevelEditor::OnSlab(Vector3 spot) const {
    const LevelDefinition& level = m_State.level();
    // Negative sizes count as 0, because std::clamp needs its lower bound to be no higher than its
    // upper one.
    const float h = std::max(level.LevelWidth, 0.0f) * 0.5f;
    return Vector3(std::clamp(spot.x, -h, h), spot.y, std::clamp(spot.z, 0.0f, std::max(level.LevelLength, 0.0f)));
}

// Adds the entries as one undo step and selects them, first moving them forward together while one
// of them would stand on an existing object. They move as a group, so their spacing is kept.
void LevelEditor::AddOffOthers(const std::string& label, LevelState next,
                               std::vector<LevelDefinition::SpawnableObject> entries) {
    if (m_Playing || entries.empty()) return;
    const LevelDefinition& level = next.level();
    // A step shorter than the grid could snap back onto the same line, so it is at least one grid
    // cell: 4 on a grid of 4, but 1 on a grid of 0.5 or with snapping off.
    const float step = level.SnapToGrid && level.SnapsToGrid() ? std::max(level.GridSize, 1.0f) : 1.0f;
    // Compares the snapped places, since two different stored positions can show at the same spot.
    // Height is not looked at: two objects above one another count as on the same place.
    auto lands = [&](const LevelDefinition::SpawnableObject& e) {
        Vector3 at = Snapped(next, e);
        return std::any_of(next.Entries.begin(), next.Entries.end(), [&](const LevelDefinition::SpawnableObject& o) {
            Vector3 other = Snapped(next, o);
            return std::fabs(other.x - at.x) < 1e-3f && std::fabs(other.z - at.z) < 1e-3f;
        });
    };
    // Each step moves every one of them forward; after as many steps as there are objects, one is free.
    for (size_t tries = 0; tries <= next.Entries.size() + 1; ++tries) {
        if (std::none_of(entries.begin(), entries.end(), lands)) break;
        for (auto& e : entries)
            e.Position.z += step;
    }
    const int first = static_cast<int>(next.Entries.size());
    next.Entries.insert(next.Entries.end(), entries.begin(), entries.end());
    std::vector<int> added;
    for (int i = first; i < static_cast<int>(next.Entries.size()); ++i)
        added.push_back(i);
    // The selection is set after the commit, because before it these indices do not exist in
    // m_State yet.
    Commit(label, std::move(next));
    m_Selection.SetAll(added);
}

// Places one object on the track at the spot's x and z. A template that does not load leaves a
// message and no undo step.
void LevelEditor::PlaceAt(const std::string& templatePath, Vector3 spot) {
    if (m_Playing) return;
    auto* assets = engine::AssetRegistry::Current();
    std::shared_ptr<engine::Template> t = assets ? assets->LoadTemplate(templatePath) : nullptr;
    if (!t) {
        SetMessage("Cannot place " + templatePath + ": it does not load (see the error log)");
        return;
    }
    LevelDefinition::SpawnableObject entry;
    entry.SpawnablePrefab = t;
    // The height comes from the template, not from the spot, so an object made to float keeps its
    // height wherever it is placed.
    entry.Position = OnSlab(Vector3(spot.x, t->position().y, spot.z));
    // The entry starts in the template's own colour.
    entry.BaseColor = LevelView::TemplateColor(*t);
    AddOffOthers("Placed " + ObjectName(entry), m_State, {entry});
}

// Puts the object on the track's middle line where the camera looks, rounded to a whole unit. The
// height of 0 passed here is not used, as PlaceAt takes the template's.
void LevelEditor::Drop(const std::string& templatePath) {
    float z = m_Rig ? std::round(m_Rig->focusZ) : 0.0f;
    PlaceAt(templatePath, Vector3(0.0f, 0.0f, z));
}

// Arming the template that is already armed switches placing off, so pressing a palette entry
// twice cancels it. A different one takes over directly.
void LevelEditor::Arm(const std::string& templatePath) {
    if (m_Playing) return;
    if (m_Placing == templatePath) {
        Disarm();
        return;
    }
    m_Placing = templatePath;
    SetMessage("Click on the track to place a " + ObjectName(templatePath) + " (Escape stops)");
}

void LevelEditor::Disarm() {
    if (m_Placing.empty()) return;
    m_Placing.clear();
    SetMessage("Stopped placing");
}

// An index past the end is turned into -1 before it reaches the selection.
void LevelEditor::Select(int index) {
    if (index >= static_cast<int>(m_State.Entries.size())) index = -1;
    m_Selection.Select(index);
}

void LevelEditor::ToggleSelected(int index) {
    if (index < 0 || index >= static_cast<int>(m_State.Entries.size())) return;
    m_Selection.Toggle(index);
}

void LevelEditor::SelectAll() {
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(m_State.Entries.size()); ++i)
        all.push_back(i);
    m_Selection.SetAll(all);
}

// Moves the primary object to the position and the other selected ones by the same distance: from
// z 10 to z 15, an object at 20 goes to 25. Setting the position it already has makes no undo
// step.
void LevelEditor::MoveSelected(Vector3 position) {
    int i = m_Selection.index();
    if (m_Playing || i < 0 || m_State.Entries[static_cast<size_t>(i)].Position == position) return;
    const Vector3 delta = position - m_State.Entries[static_cast<size_t>(i)].Position;
    LevelState next = m_State;
    // The primary takes the position itself, not start plus delta, so no float error creeps into
    // the value that was asked for.
    for (int k : m_Selection.indices())
        next.Entries[static_cast<size_t>(k)].Position =
            k == i ? position : next.Entries[static_cast<size_t>(k)].Position + delta;
    std::string label = m_Selection.size() > 1 ? "Moved " + std::to_string(m_Selection.size()) + " objects"
                                               : "Moved " + ObjectName(next.Entries[static_cast<size_t>(i)]);
    Commit(label, std::move(next));
}

std::string LevelEditor::SelectionName() const {
    if (m_Selection.size() > 1) return std::to_string(m_Selection.size()) + " objects";
    int i = m_Selection.index();
    return i >= 0 && i < static_cast<int>(m_State.Entries.size()) ? ObjectName(m_State.Entries[static_cast<size_t>(i)])
                                                                  : std::string();
}

// Turns each object about its own upright axis; positions stay, so a group does not swing around a
// common centre. The angle ends up from 0 up to 360: 350 + 15 gives 5, and 0 - 15 gives 345.
void LevelEditor::RotateSelected(float degrees) {
    if (m_Playing || m_Selection.empty()) return;
    LevelState next = m_State;
    for (int i : m_Selection.indices()) {
        auto& e = next.Entries[static_cast<size_t>(i)];
        // Whole hundredths of a degree: 24 steps of 15 come back to 0 exactly.
        float y = std::fmod(Rounded(e.EulerAngles.y + degrees), 360.0f);
        // std::fmod keeps the sign of its input, so a negative remainder has a full turn added.
        e.EulerAngles.y = y < 0.0f ? y + 360.0f : y;
    }
    Commit("Turned " + SelectionName(), std::move(next));
}

// Multiplies each axis on its own and rounds to hundredths. The condition is written as a negated
// comparison so that a factor that is not a number is refused too.
void LevelEditor::ScaleSelected(float factor) {
    if (m_Playing || m_Selection.empty() || !(factor > 0.0f) || !std::isfinite(factor)) return;
    LevelState next = m_State;
    // An axis the race cannot use (0, or not a number) comes back within the limits.
    auto scaled = [factor](float v) {
        if (!std::isfinite(v)) v = 1.0f;
        return std::clamp(Rounded(v * factor), k_MinScale, k_MaxScale);
    };
    for (int i : m_Selection.indices()) {
        auto& e = next.Entries[static_cast<size_t>(i)];
        e.Scale = Vector3(scaled(e.Scale.x), scaled(e.Scale.y), scaled(e.Scale.z));
    }
    Commit("Scaled " + SelectionName(), std::move(next));
}

// Gives the whole selection the next colour of the list. The index moves on with each call,
// whatever is selected, and the remainder brings it back to the first colour after the tenth.
void LevelEditor::RecolourSelected() {
    if (m_Playing || m_Selection.empty()) return;
    LevelState next = m_State;
    engine::Color c = Colours()[static_cast<size_t>(m_ColourIndex++) % Colours().size()];
    for (int i : m_Selection.indices()) {
        auto& e = next.Entries[static_cast<size_t>(i)];
        // Alpha stays each object's own; the list supplies red, green and blue.
        e.BaseColor = engine::Color(c.r, c.g, c.b, e.BaseColor.a);
    }
    Commit("Recoloured " + SelectionName(), std::move(next));
}

const std::vector<engine::Color>& LevelEditor::Colours() {
    // Recolouring goes through these in turn; the inspector shows them all.
    static const std::vector<engine::Color> colours = {engine::Color::Hex(0xe8453c), engine::Color::Hex(0x3b7dd8),
                                                       engine::Color::Hex(0x3cb35a), engine::Color::Hex(0xf5c232),
                                                       engine::Color::Hex(0x9b59d0), engine::Color::Hex(0xf08a24),
                                                       engine::Color::Hex(0xf06ba8), engine::Color::Hex(0x2ec4d6),
                                                       engine::Color::White(),       engine::Color::Hex(0x3a3a44)};
    return colours;
}

// Sets one axis on the whole selection as one undo step. Positions shift by the primary's change,
// so a group keeps its shape, while a turn or a scale is given to each object as the same value.
// False means the value was refused; a value that changes nothing is accepted without an undo
// step.
bool LevelEditor::SetSelected(Property property, int axis, float value) {
    const int primary = m_Selection.index();
    if (m_Playing || primary < 0 || axis < 0 || axis > 2) return false;
    static const char* const k_Axes[] = {"x", "y", "z"};
    const char* what = property == Property::Position ? "position" : property == Property::Rotation ? "turn" : "scale";
    if (!std::isfinite(value)) {
        SetMessage(std::string("A ") + what + " is a number");
        return false;
    }
    // Refused with the limits named instead of clamped, so the designer does not get a number that
    // was not typed.
    if (property == Property::Scale && (value < k_MinScale || value > k_MaxScale)) {
        SetMessage("A scale goes from " + NumberText::Of(k_MinScale) + " to " + NumberText::Of(k_MaxScale) + "; " +
                   NumberText::Of(value) + " is not used");
        return false;
    }
    // Picks x, y or z by reference, so the same code both reads and writes the chosen axis.
    auto slot = [axis](Vector3& v) -> float& { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    LevelState next = m_State;
    // Example on x: the primary goes from 2 to 5, the delta is 3, and another object at -1 goes to
    // 2.
    const float delta = value - slot(next.Entries[static_cast<size_t>(primary)].Position);
    for (int i : m_Selection.indices()) {
        auto& e = next.Entries[static_cast<size_t>(i)];
        if (property == Property::Position)
            slot(e.Position) = i == primary ? value : slot(e.Position) + delta;
        else if (property == Property::Rotation)
            slot(e.EulerAngles) = value;
        else
            slot(e.Scale) = value;
    }
    bool same = true;
    // All selected entries are compared, not just the primary: a turn it already has may still be
    // new to the others.
    for (int i : m_Selection.indices())
        same = same &&
               LevelState::SameEntry(next.Entries[static_cast<size_t>(i)], m_State.Entries[static_cast<size_t>(i)]);
    if (same) return true;
    Commit(SelectionName() + " " + what + " " + k_Axes[axis] + " " + NumberText::Of(value), std::move(next));
    return true;
}

// Text that does not parse stops here with a message, so SetSelected is given numbers alone; the
// range is checked there.
bool LevelEditor::SetSelectedText(Property property, int axis, const std::string& text) {
    std::optional<float> value = NumberText::Parse(text);
    if (!value) {
        SetMessage("\"" + text + "\" is not a number");
        return false;
    }
    return SetSelected(property, axis, *value);
}

// Unlike RecolourSelected this takes a given colour and leaves the cycling index alone. It commits
// when at least one object really changes, so picking the current colour adds no undo step.
void LevelEditor::SetSelectedColour(engine::Color colour) {
    if (m_Playing || m_Selection.empty()) return;
    LevelState next = m_State;
    bool changed = false;
    for (int i : m_Selection.indices()) {
        auto& e = next.Entries[static_cast<size_t>(i)];
        engine::Color c(colour.r, colour.g, colour.b, e.BaseColor.a);
        changed = changed || c != e.BaseColor;
        e.BaseColor = c;
    }
    if (changed) Commit("Recoloured " + SelectionName(), std::move(next));
}

// Reads the amount from the gate component on the object's copy in the view, since the entry
// itself does not hold it. Objects without a gate give an empty text. Zero and above get a plus
// sign put in front.
std::string LevelEditor::TemplateValue() const {
    const auto* gate =
        m_View.Copy(m_Selection.index()) ? m_View.Copy(m_Selection.index())->GetComponent<Runner::Gate>() : nullptr;
    if (!gate) return {};
    const std::string amount = (gate->m_Value >= 0 ? "+" : "") + NumberText::Of(gate->m_Value);
    return (gate->m_GateType == Runner::Gate::GateType::ChangeSize ? "Size " : "Speed ") + amount;
}

// The copies start on top of their originals; AddOffOthers finds that place taken and moves them
// on, and leaves them as the new selection.
void LevelEditor::DuplicateSelected() {
    if (m_Playing || m_Selection.empty()) return;
    std::vector<LevelDefinition::SpawnableObject> copies;
    for (int i : m_Selection.indices())
        copies.push_back(m_State.Entries[static_cast<size_t>(i)]);
    // Where they are, so they land a step along the track: beside the originals, both easy to pick.
    AddOffOthers("Duplicated " + SelectionName(), m_State, std::move(copies));
}

// The clipboard holds entries by value, so later edits or deletions do not reach it. Loading
// another level does not clear it, so objects can be carried from one level to the next. An empty
// selection leaves the last copy in place.
void LevelEditor::CopySelected() {
    if (m_Selection.empty()) return;
    m_Clipboard.clear();
    for (int i : m_Selection.indices())
        m_Clipboard.push_back(m_State.Entries[static_cast<size_t>(i)]);
    SetMessage("Copied " + SelectionName());
}

void LevelEditor::Paste() {
    if (m_Playing || m_Clipboard.empty()) return;
    std::vector<LevelDefinition::SpawnableObject> copies = m_Clipboard;
    // The group keeps its shape; its front goes where the camera looks.
    float front = copies.front().Position.z;
    for (const auto& e : copies)
        front = std::min(front, e.Position.z);
    float to = m_Rig ? std::round(m_Rig->focusZ) : front;
    for (auto& e : copies)
        e.Position.z += to - front;
    AddOffOthers(copies.size() == 1 ? "Pasted " + ObjectName(copies.front())
                                    : "Pasted " + std::to_string(copies.size()) + " objects",
                 m_State, std::move(copies));
}

void LevelEditor::DeleteSelected() {
    if (m_Playing || m_Selection.empty()) return;
    LevelState next = m_State;
    // The name is taken now, because it is read from the selection, which is cleared before the
    // commit.
    std::string name = SelectionName();
    // The walk from the back relies on the indices being in ascending order: of 1 and 3, entry 3
    // goes first and entry 1 is still in its place. This is a reference into the selection, so it
    // must not be used after the Clear below.
    const std::vector<int>& doomed = m_Selection.indices();
    // From the back, so the places still to go stay where they were.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        next.Entries.erase(next.Entries.begin() + *it);
    m_Selection.Clear();
    Commit("Deleted " + name, std::move(next));
}

// Steps back by taking over the command's whole earlier state. It goes through Show and not
// Commit, as a commit would record the undo itself as a new edit.
void LevelEditor::Undo() {
    if (m_Playing) return;
    const CommandStack::Command* c = m_Commands.Undo();
    if (!c) {
        SetMessage("Nothing to undo");
        return;
    }
    m_State = c->before;
    Show(m_State);
    SetMessage("Undone: " + c->label);
}

// The mirror of Undo: the same command's later state is taken over whole.
void LevelEditor::Redo() {
    if (m_Playing) return;
    const CommandStack::Command* c = m_Commands.Redo();
    if (!c) {
        SetMessage("Nothing to redo");
        return;
    }
    m_State = c->after;
    Show(m_State);
    SetMessage("Redone: " + c->label);
}

const char* LevelEditor::FieldLabel(Field field) {
    switch (field) {
    case Field::Length:
        return "Length";
    case Field::Width:
        return "Width";
    case Field::BufferStart:
        return "Run-up";
    case Field::BufferEnd:
        return "Run-out";
    case Field::Thickness:
        return "Thickness";
    case Field::Grid:
        return "Grid";
    }
    return "";
}

float LevelEditor::FieldValue(const LevelState& s, Field field) {
    switch (field) {
    case Field::Length:
        return s.level().LevelLength;
    case Field::Width:
        return s.level().LevelWidth;
    case Field::BufferStart:
        return s.level().LevelLengthBufferStart;
    case Field::BufferEnd:
        return s.level().LevelLengthBufferEnd;
    case Field::Thickness:
        return s.level().LevelThickness;
    case Field::Grid:
        return s.level().GridSize;
    }
    return 0.0f;
}

// Commits one level field as an undo step. An unchanged value returns early, so stepping a field
// that already sits at its limit does not fill the history. No range is applied here; StepField
// does that before it calls.
void LevelEditor::SetField(Field field, float value) {
    if (m_Playing || FieldValue(m_State, field) == value) return;
    LevelState next = m_State;
    float* slot = field == Field::Length        ? &next.level().LevelLength
                  : field == Field::Width       ? &next.level().LevelWidth
                  : field == Field::BufferStart ? &next.level().LevelLengthBufferStart
                  : field == Field::BufferEnd   ? &next.level().LevelLengthBufferEnd
                  : field == Field::Thickness   ? &next.level().LevelThickness
                                                : &next.level().GridSize;
    *slot = value;
    Commit(std::string(FieldLabel(field)) + " " + NumberText::Of(value), std::move(next));
}

// A negative direction steps down, and zero counts as up. Each field has its own step and lower
// limit.
void LevelEditor::StepField(Field field, int direction) {
    float v = FieldValue(m_State, field);
    float d = direction < 0 ? -1.0f : 1.0f;
    switch (field) {
    case Field::Length:
        // Steps of 10 with a floor of 10: 15 down would be 5 and becomes 10.
        v = std::max(Rounded(v + 10.0f * d), 10.0f);
        break;
    case Field::Width:
        v = std::max(Rounded(v + d), 1.0f);
        break;
    case Field::BufferStart:
    case Field::BufferEnd:
        v = std::max(Rounded(v + d), 0.0f);
        break;
    case Field::Thickness:
        // A step of 0.1 has no exact float value, so the rounding keeps ten steps up from 0 at 1.
        v = std::max(Rounded(v + 0.1f * d), 0.0f);
        break;
    case Field::Grid:
        // Halving and doubling keeps the grid on round numbers: 1 -> 2 -> 1 comes back exactly.
        v = std::clamp(d > 0 ? v * 2.0f : v * 0.5f, 0.125f, 16.0f);
        break;
    }
    SetField(field, v);
}

// Switches the level's own flag and nothing else: the stored positions stay unsnapped, so
// switching it off shows the objects where they were put.
void LevelEditor::SetSnapToGrid(bool snap) {
    if (m_Playing || m_State.level().SnapToGrid == snap) return;
    LevelState next = m_State;
    next.level().SnapToGrid = snap;
    Commit(snap ? "Snap to grid on" : "Snap to grid off", std::move(next));
}

// Builds the definition that is saved, raced and checked. It relies on copy i in the view
// belonging to entry i. An entry without a copy keeps its stored position, which is the case for
// all of them after Play has cleared the view.
std::shared_ptr<LevelDefinition> LevelEditor::AsShown() const {
    std::shared_ptr<LevelDefinition> level = m_State.ToDefinition();
    // What is saved and raced is where the objects stand, snapped as the designer sees them.
    for (int i = 0; i < static_cast<int>(level->Spawnables->size()); ++i)
        if (GameObject* copy = m_View.Copy(i))
            (*level->Spawnables)[static_cast<size_t>(i)].Position = copy->transform().position();
    return level;
}

// Changes the name the next save uses and writes nothing itself. It is not an undo step, so the
// history is marked unsaved by hand; otherwise the level would not count as dirty. The present
// name is accepted without that mark.
bool LevelEditor::Rename(const std::string& name) {
    // The one rule for level names, the same as the command line's, with its reason.
    if (std::string why = Runner::LevelName::Problem(name); !why.empty()) {
        SetMessage("Not renamed to \"" + name + "\": " + why);
        return false;
    }
    if (name == m_Name) return true;
    m_Name = name;
    m_Commands.MarkUnsaved();
    SetMessage("Saves as " + (m_Store ? m_Store->ownPath(name) : name));
    return true;
}

// Writes the level under its present name and returns whether that worked. The edits go on
// counting as unsaved until the store has reported success, and the recovery is removed after
// that, so a failed save loses neither.
bool LevelEditor::Save() {
    // Also while racing the level, when the window is closed then: the designer's spots, unsnapped.
    if (!m_Store) return false;
    std::shared_ptr<LevelDefinition> updated = AsShown();
    // Checked before m_Document is touched, so a refused level leaves the document as it was.
    if (std::string why = LevelStore::Refusal(*updated); !why.empty()) {
        SetMessage("Not saved: " + why);
        return false;
    }
    m_Document->SaveValues(*updated);
    std::string error;
    if (!m_Store->Save(m_Name, *m_Document, error)) {
        SetMessage(error);
        return false;
    }
    m_Commands.MarkSaved();
    m_Store->RemoveRecovery(m_Name);
    SetMessage("Saved " + m_Store->ownPath(m_Name));
    return true;
}

// Empties the level as an ordinary undo step, so Undo brings the old one back. The name stays, and
// the next save goes to the same file.
void LevelEditor::New() {
    if (m_Playing) return;
    m_Selection.Clear();
    Commit("New level", NewLevelState());
    if (m_Rig) m_Rig->focusZ = 0.0f;
}

// Hides or shows camera, scenery and panel around a race. The close question is left out on
// purpose of the list, as it must also be able to show over the race.
void LevelEditor::SetEditorObjectsActive(bool active) {
    for (GameObject* go :
         {m_Rig ? &m_Rig->gameObject() : nullptr, m_Scenery.Get(), m_Panel ? m_Panel->root() : nullptr})
        if (go) go->SetActive(active);
}

// Makes a level that starts at z: objects before it are dropped and the rest move back by z. With
// a length of 100 and z = 30 the length becomes 70, an object at 45 goes to 15 and one at 20 is
// left out. The given level is not changed.
std::shared_ptr<LevelDefinition> LevelEditor::FromSpot(const LevelDefinition& level, float z) {
    auto shifted = std::make_shared<LevelDefinition>();
    shifted->SaveValues(level);
    shifted->LevelLength = level.LevelLength - z;
    // A list of its own: the one SaveValues shares is the level's.
    auto entries = std::make_shared<std::vector<LevelDefinition::SpawnableObject>>();
    if (level.Spawnables)
        for (auto e : *level.Spawnables)
            if (e.Position.z >= z) {
                e.Position.z -= z;
                entries->push_back(e);
            }
    shifted->Spawnables = entries;
    return shifted;
}

// Gives the world back the preference store that Play set aside. Without one it does nothing, so
// both StopPlaying and OnDestroy can call it.
void LevelEditor::RestoreDesignerStore() {
    if (!m_DesignerStore) return;
    if (engine::World* world = engine::World::Current()) world->ReplaceSystem(std::move(m_DesignerStore));
    m_DesignerStore.reset();
}

// Starts a race of the level as it stands, unsaved edits included. What can refuse the race is
// checked first, while the editor is still untouched; from the clearing of the view on there is no
// way back except StopPlaying.
void LevelEditor::Play(bool fromCamera) {
    if (m_Playing) return;
    std::shared_ptr<LevelDefinition> level = AsShown();
    if (std::string why = LevelStore::Refusal(*level); !why.empty()) {
        SetMessage("Cannot play: " + why);
        return;
    }
    // From the camera's spot on the track: the runners start there, the stretch behind is left out.
    float spot = 0.0f;
    // At least 10 units are left to run: on a track of 100, a camera at 97 starts the race at 90.
    // A track of 10 or less is raced from its start.
    if (fromCamera && m_Rig)
        spot = std::clamp(std::round(m_Rig->focusZ), 0.0f, std::max(level->LevelLength - 10.0f, 0.0f));
    if (spot > 0.0f) level = FromSpot(*level, spot);
    auto* assets = engine::AssetRegistry::Current();
    std::shared_ptr<Runner::RaceTemplates> list =
        assets ? assets->Load<Runner::RaceTemplates>(k_TestPlayTemplates) : nullptr;
    std::vector<std::shared_ptr<engine::Template>> managers;
    if (list) managers = list->Resolved();
    if (managers.empty()) {
        SetMessage(std::string("Cannot play: ") + k_TestPlayTemplates + " does not load");
        return;
    }
    engine::World& world = *engine::World::Current();
    // The view's copies go before the race makes its own objects from the same level.
    m_View.Clear();
    m_Help.Show(false);
    m_List.Hide();
    SetEditorObjectsActive(false);
    // A throwaway store: what the race stores (level reached, knock-outs, progress) is not the designer's.
    m_DesignerStore = world.ReplaceSystem(std::make_unique<engine::PreferenceStore>());
    world.SetPlaying(true);
    GameObject* card = GameObject::Create("Test Play");
    world.DontDestroyOnLoad(*card);
    m_Card = card->AddComponent<TestPlayCard>();
    m_Card->Build();
    // The same path as --level: a race of the level beside a persistent scene of its own.
    m_Race = Runner::LevelRace::Start(engine::SceneManager::CreateScene(k_RaceScene), level, std::move(managers));
    m_Playing = true;
    SetMessage("Playing " + m_Name + (spot > 0.0f ? " from " + std::to_string(static_cast<int>(spot)) : std::string()) +
               " (Escape comes back)");
}

// Asks for the end of the race; the work itself is done at the end of the frame. m_StopRequested
// keeps a second call in that time from queuing it twice, and m_Playing stays true until it has
// run.
void LevelEditor::StopPlaying() {
    if (!m_Playing || m_StopRequested) return;
    m_StopRequested = true;
    engine::World& world = *engine::World::Current();
    engine::Ref<LevelEditor> self(this);
    // Between frames: the race's scenes go while none of their callbacks runs.
    world.AtEndOfFrame([self] {
        LevelEditor* editor = self.Get();
        engine::World* w = engine::World::Current();
        if (!editor || !w) return;
        if (editor->m_Race) editor->m_Race->Stop();
        editor->m_Race.reset();
        // The card was moved to the scene that outlives loads, so unloading the race's scenes
        // would not take it along.
        if (TestPlayCard* card = editor->m_Card.Get()) w->DestroyImmediate(&card->gameObject());
        editor->RestoreDesignerStore();
        // The scenes are collected first, because unloading while walking the world's own list
        // would change it underfoot.
        std::vector<engine::Scene*> race;
        for (const auto& scene : w->scenes())
            if (scene.get() != &w->dontDestroyOnLoadScene()) race.push_back(scene.get());
        for (engine::Scene* scene : race)
            w->UnloadSceneNow(*scene);
        // Whatever time scale the race left behind goes back to normal speed.
        w->SetTimeScale(1.0f);
        w->SetPlaying(false);
        // The other scenes have just been unloaded, so a fresh one is made active before the view
        // builds its copies again.
        engine::SceneHandle scene = engine::SceneManager::CreateScene(k_SceneName);
        engine::SceneManager::SetActiveScene(scene);
        editor->m_Playing = false;
        editor->m_StopRequested = false;
        editor->SetEditorObjectsActive(true);
        editor->m_View.Build(editor->m_State);
        editor->m_CheckFrames = 2;
        editor->SetMessage("Back from the race; the edits are kept");
    });
}

// Selects the object a warning is about and brings it into view. A problem tied to no entry is
// ignored, and the entry is checked against the present state, as the list may be older than the
// last edit.
void LevelEditor::ShowProblem(int problem) {
    if (problem < 0 || problem >= static_cast<int>(m_Problems.size())) return;
    int entry = m_Problems[static_cast<size_t>(problem)].entry;
    if (entry < 0 || entry >= static_cast<int>(m_State.Entries.size())) return;
    m_Selection.Select(entry);
    if (m_Rig)
        m_Rig->focusZ = std::clamp(m_State.Entries[static_cast<size_t>(entry)].Position.z, m_Rig->minZ, m_Rig->maxZ);
}

// True lets the window close at once. Otherwise the question goes up and one of CloseSaving,
// CloseDiscarding or CancelClose answers it; those do nothing unless it is up.
bool LevelEditor::MayClose() {
    if (!dirty()) return true;
    // Asked again while the question is up (a window close and the quit it brings): still asking.
    m_AskingToClose = true;
    SetMessage("Unsaved edits: Save, Discard or Cancel");
    return false;
}

void LevelEditor::CloseSaving() {
    if (!m_AskingToClose) return;
    m_AskingToClose = false;
    // This merely queues the end of the race, so the save below still runs with the view empty and
    // writes the stored positions.
    if (m_Playing) StopPlaying();
    // A save that fails says why and the window stays.
    if (Save()) engine::World::Current()->RequestQuit();
}

void LevelEditor::CloseDiscarding() {
    if (!m_AskingToClose) return;
    m_AskingToClose = false;
    // Without this, the next Load of the level would bring the discarded edits back.
    if (m_Store) m_Store->RemoveRecovery(m_Name);
    engine::World::Current()->RequestQuit();
}

void LevelEditor::CancelClose() {
    if (!m_AskingToClose) return;
    m_AskingToClose = false;
    SetMessage("Still editing");
}

// Puts unsaved edits in a file of their own, which Load picks up the next time this level is
// opened. The level's own file is not written. Returns true when a recovery was written, and false
// also when there was nothing to keep.
bool LevelEditor::WriteRecovery() {
    if (!dirty() || !m_Store) return false;
    // The designer's own spots, before snapping, as the undo steps hold them.
    std::shared_ptr<LevelDefinition> level = m_State.ToDefinition();
    std::string error;
    if (!m_Store->SaveRecovery(m_Name, *level, error)) {
        engine::Log::Error("Level editor: the unsaved edits of '" + m_Name + "' are lost: " + error);
        return false;
    }
    return true;
}

// Follows one pointer, the first touch, from press to release. The press decides what the gesture
// is: a palette drag, a strip drag, placing, a box or moving objects. The later phases go by the
// fields set then, and the state changes at the press when placing and otherwise at the release.
void LevelEditor::HandlePointer() {
    const auto& touches = Input::touches();
    if (touches.empty()) return;
    const engine::Touch& t = touches.front();
    engine::Camera* camera = m_Rig ? m_Rig->camera() : nullptr;
    if (!camera) return;
    const bool shift = Input::GetKey("shift") || Input::GetKeyDown("shift");
    switch (t.phase) {
    case engine::TouchPhase::Began: {
        // Each press clears what an earlier gesture left, so one that broke off cannot run on into
        // this one.
        m_PointerOnPanel = m_Panel && m_Panel->Contains(t.position);
        m_DragIndex = -1;
        m_Dragged = false;
        m_Boxing = false;
        m_StripDrag = false;
        m_PaletteDrag.clear();
        if (m_PointerOnPanel) {
            // A press on the palette may be dragged onto the track; a click there arms it (its button).
            if (m_Panel) m_PaletteDrag = m_Panel->PaletteAt(t.position);
            // On the overview strip: that part of the track comes into view, and follows a drag.
            if (auto z = m_Panel ? m_Panel->strip().TrackZAt(t.position) : std::nullopt) {
                m_StripDrag = true;
                m_Rig->focusZ = *z;
            }
            return;
        }
        auto ground = LevelView::GroundPoint(*camera, t.position);
        // While a template is armed, a click on an object places too instead of selecting it. The
        // template stays armed for the next click.
        if (!m_Placing.empty()) {
            if (ground) PlaceAt(m_Placing, *ground);
            return;
        }
        int hit = m_View.Pick(*camera, t.position);
        if (hit < 0) {
            // The empty track: a box from here, or a click that deselects.
            m_Boxing = true;
            m_BoxAdds = shift;
            m_BoxFrom = t.position;
            return;
        }
        if (shift) {
            m_Selection.Toggle(hit);
            return;
        }
        // A press on a member of the selection keeps the whole group, so that it can be dragged; a
        // press on another object selects that one alone.
        if (!m_Selection.Contains(hit)) m_Selection.Select(hit);
        m_Selection.Add(hit);
        m_DragIndex = hit;
        m_DragStart = m_State.Entries[static_cast<size_t>(hit)].Position;
        m_DragTarget = m_DragStart;
        m_DragStarts.clear();
        for (int i : m_Selection.indices())
            m_DragStarts.emplace_back(i, m_State.Entries[static_cast<size_t>(i)].Position);
        // The distance from the grabbed ground point to the object, so it does not jump to the
        // pointer: an object at x 2 grabbed at 1.5 has an offset of 0.5, and with the pointer at 4
        // it goes to 4.5.
        m_GrabOffset = ground ? Vector3(m_DragStart.x - ground->x, 0.0f, m_DragStart.z - ground->z) : Vector3();
        return;
    }
    case engine::TouchPhase::Moved: {
        if (m_StripDrag) {
            // Kept to the strip's ends when the drag leaves it.
            if (auto z = m_Panel->strip().TrackZAt(t.position)) m_Rig->focusZ = *z;
            return;
        }
        if (m_Boxing) {
            if (m_Panel) m_Panel->ShowBox(m_BoxFrom, t.position);
            return;
        }
        // Covers the presses that started no drag, such as a click on the panel or a placement.
        if (m_DragIndex < 0) return;
        auto ground = LevelView::GroundPoint(*camera, t.position);
        if (!ground) return;
        // The height is the one the object had at the press; a drag moves it over the ground
        // alone.
        Vector3 target = KeptOnSlab(Vector3(ground->x + m_GrabOffset.x, m_DragStart.y, ground->z + m_GrabOffset.z));
        if (m_Dragged && target == m_DragTarget) return;
        m_DragTarget = target;
        // The copies go where the pointer puts them; their spawnables snap them to the grid in their update.
        for (const auto& [i, start] : m_DragStarts)
            m_View.MoveCopy(i, DragSpot(i, start));
        m_Dragged = true;
        return;
    }
    case engine::TouchPhase::Stationary:
        return;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: {
        const bool ended = t.phase == engine::TouchPhase::Ended;
        m_StripDrag = false;
        // Let go over the track, the palette entry is placed there. Let go on the panel it is no
        // drop, and the entry's button deals with the click.
        if (!m_PaletteDrag.empty()) {
            std::string path = std::move(m_PaletteDrag);
            m_PaletteDrag.clear();
            if (ended && m_Panel && !m_Panel->Contains(t.position))
                if (auto ground = LevelView::GroundPoint(*camera, t.position)) PlaceAt(path, *ground);
            return;
        }
        if (m_Boxing) {
            m_Boxing = false;
            if (m_Panel) m_Panel->HideBox();
            if (!ended) return;
            // A few units of hand tremor still make a click: from (100, 100) to (103, 102) is one,
            // to (105, 100) is a box.
            const bool drawn =
                std::fabs(t.position.x - m_BoxFrom.x) > 4.0f || std::fabs(t.position.y - m_BoxFrom.y) > 4.0f;
            if (!drawn) {
                if (!m_BoxAdds) m_Selection.Clear();
                return;
            }
            std::vector<int> inside = m_View.InBox(*camera, m_BoxFrom, t.position);
            // A box without shift replaces the selection, even when nothing lies inside it.
            if (!m_BoxAdds) m_Selection.Clear();
            for (int i : inside)
                m_Selection.Add(i);
            if (!inside.empty()) SetMessage("Selected " + SelectionName());
            return;
        }
        const int index = m_DragIndex;
        if (index < 0 || !m_Dragged) {
            // A click without a drag on one of several selected: that one alone.
            if (index >= 0 && ended) m_Selection.Select(index);
            m_DragIndex = -1;
            return;
        }
        LevelState next = m_State;
        for (const auto& [i, start] : m_DragStarts) {
            // A cancelled drag puts the copies back where they started; the state was not touched,
            // so nothing else needs undoing.
            if (!ended) m_View.MoveCopy(i, start);
            next.Entries[static_cast<size_t>(i)].Position = DragSpot(i, start);
        }
        // Cleared after the loop above, because DragSpot compares with m_DragIndex to tell the
        // grabbed object from the others.
        m_DragIndex = -1;
        // An object dragged away and brought back to its start leaves no undo step.
        bool moved = false;
        for (const auto& [i, start] : m_DragStarts)
            moved = moved || next.Entries[static_cast<size_t>(i)].Position != start;
        if (!ended || !moved) return;
        // One step for the whole selection: each where the drag left it.
        Commit(m_DragStarts.size() > 1 ? "Moved " + std::to_string(m_DragStarts.size()) + " objects"
                                       : "Moved " + ObjectName(next.Entries[static_cast<size_t>(index)]),
               std::move(next));
        return;
    }
    }
}

Vector3 LevelEditor::KeptOnSlab(Vector3 v) const {
    // An object dragged past an edge stays at the edge (the run-up and run-out are slab too).
    const LevelDefinition& level = m_State.level();
    // With a width of 8, a length of 100 and buffers of 5 and 8, x is held to -4 to 4 and z to -5
    // to 108. The upper end is kept from falling below the lower one, as std::clamp requires.
    const float h = std::max(level.LevelWidth, 0.0f) * 0.5f;
    const float lo = -level.LevelLengthBufferStart, hi = std::max(level.LevelLength + level.LevelLengthBufferEnd, lo);
    return Vector3(std::clamp(v.x, -h, h), v.y, std::clamp(v.z, lo, hi));
}

// The grabbed object goes to the target, which is already kept on the slab. The others move by the
// same distance and are held at the edge one by one, so a group pushed against an edge closes up:
// with the edge at 5 and a move of 4, an object at 3 stops at 5.
Vector3 LevelEditor::DragSpot(int index, Vector3 start) const {
    return index == m_DragIndex ? m_DragTarget : KeptOnSlab(start + (m_DragTarget - m_DragStart));
}

void LevelEditor::HandleKeys() {
    // A combination typed quickly comes and goes within one frame: a modifier pressed this frame counts.
    auto held = [](const char* key) { return Input::GetKey(key) || Input::GetKeyDown(key); };
    bool ctrl = held("ctrl");
    bool shift = held("shift");
    // Shift picks redo here, which makes Ctrl+Shift+Z the same as Ctrl+Y.
    if (ctrl && Input::GetKeyDown("z")) shift ? Redo() : Undo();
    if (ctrl && Input::GetKeyDown("y")) Redo();
    if (ctrl && Input::GetKeyDown("s")) Save();
    if (ctrl && Input::GetKeyDown("d")) DuplicateSelected();
    if (ctrl && Input::GetKeyDown("c")) CopySelected();
    if (ctrl && Input::GetKeyDown("v")) Paste();
    if (ctrl && Input::GetKeyDown("a")) SelectAll();
    // R and C without ctrl are checked apart, or copying with Ctrl+C would recolour the selection
    // as well.
    if (!ctrl && Input::GetKeyDown("r")) RotateSelected(shift ? k_RotateBigStep : k_RotateStep);
    if (!ctrl && Input::GetKeyDown("c")) RecolourSelected();
    if (Input::GetKeyDown("delete") || Input::GetKeyDown("backspace")) DeleteSelected();
    // Escape undoes one thing at a time: it ends placing first and keeps the selection; the next
    // press deselects.
    if (Input::GetKeyDown("escape")) {
        if (!m_Placing.empty())
            Disarm();
        else
            m_Selection.Clear();
    }
}

// Hands the frame's input to the topmost taker: the close question, then the race, then an open
// card, then the editor. The question comes first, so Escape over a race answers it and does not
// end the race.
void LevelEditor::Update() {
    if (m_AskingToClose) {
        // The question takes the keys and the track until it is answered.
        if (Input::GetKeyDown("escape")) CancelClose();
        return;
    }
    if (m_Playing) {
        if (Input::GetKeyDown("escape")) StopPlaying();
        return;
    }
    if (Input::GetKeyDown("f1")) ToggleHelp();
    // A card over the editor takes Escape and the track until it goes.
    if (m_Help.shown() || m_List.shown()) {
        if (Input::GetKeyDown("escape")) {
            m_Help.Show(false);
            m_List.Hide();
        }
        return;
    }
    // Keys typed into the panel's name field are text, not commands.
    auto* ui = engine::World::Current()->GetSystem<engine::UiSystem>();
    // A focused field holds back the keys but not the pointer, so a click on the track still works
    // while a field has the focus.
    if (!ui || !ui->focused()) HandleKeys();
    HandlePointer();
}

void LevelEditor::LateUpdate() {
    // Ahead of the m_Playing check, because the question can also come up during a race.
    if (m_Panel) m_Panel->RefreshCloseQuestion(*this);
    if (m_Playing) return;
    // After the copies' updates, so the outline sits where the snapped object stands.
    m_View.ShowSelection(m_Selection.indices(), m_Selection.index());
    if (m_CheckFrames > 0) {
        --m_CheckFrames;
        // Checks the level as shown, snapped places included, so the warnings match what would be
        // saved and raced.
        m_Problems = Runner::LevelCheck::Find(*AsShown());
    }
    // Told once when the primary selection changes; repeating it each frame would cover up later
    // messages.
    if (m_Selection.index() != m_FlagToldFor) {
        m_FlagToldFor = m_Selection.index();
        if (m_View.Flagged(m_FlagToldFor))
            SetMessage(
                "This object's scale cannot be used (a 0 or not a number); the race leaves it out until it is scaled");
    }
    if (m_Panel) m_Panel->Refresh(*this);
}

} // namespace RizevOderer::Editor
