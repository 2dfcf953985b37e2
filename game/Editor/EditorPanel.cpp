/*
 * Builds the level editor's interface in code and keeps it in step with the editor. Build creates
 * the widgets once, from top to bottom, and wires their callbacks to LevelEditor methods; Refresh
 * goes the other way and copies the editor's state into the widgets. Callbacks hold a checked
 * reference to the editor, and the panel keeps references to the widgets that Refresh has to
 * change, so either side may be gone when the other is used. Palette buttons, value labels and
 * warning rows are matched to their data by index, so their build order matters. PaletteAt and
 * Contains answer where a screen point falls.
 */
#include "game/Editor/EditorPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Editor/LevelEditor.h"
#include "game/Editor/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace RizevOderer::Editor {

using engine::Color;
using engine::GameObject;

namespace {
// Sizes in canvas units, on the 720-high reference that ScreenCanvas sets.
constexpr float k_Pad = 14.0f;
constexpr float k_Row = 34.0f;
constexpr float k_Gap = 5.0f;
const Color k_CardColor(0.10f, 0.12f, 0.20f, 0.88f);
const Color k_ButtonColor = Color::Hex(0x3d4a7a);
const Color k_ArmedColor = Color::Hex(0x8a6ad8);
const Color k_SaveColor = Color::Hex(0x2f9e5a);
const Color k_PlayColor = Color::Hex(0xe08a1e);

std::string Number(float v) { return NumberText::Of(v); }
} // namespace

// The base of every widget here: y is given downwards and stored negated, so y 14 becomes an
// anchored y of -14. Callers that change the anchors or pivot afterwards must also set position
// and size to suit, since both are read relative to them.
engine::RectTransform& EditorPanel::Rect(engine::Transform& parent, const std::string& name, float x, float y, float w,
                                         float h) {
    GameObject* go = GameObject::Create(name);
    auto& rt = go->UseTransform<engine::RectTransform>();
    rt.SetParent(&parent, false);
    // From the top left of the parent, y downwards.
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, -y});
    return rt;
}

// Matching fully by height makes the screen 720 units high at any resolution, while its width in
// units varies with its shape. ShowBox relies on this when it divides pixels by height / 720. A
// higher sorting order draws on top: the panel uses 10, the close question 30.
void EditorPanel::ScreenCanvas(engine::GameObject& host, int sortingOrder) {
    auto* canvas = host.AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortingOrder = sortingOrder;
}

engine::RectTransform& EditorPanel::CentredCard(engine::Transform& parent, float w, float h, engine::Color color) {
    auto& card = Rect(parent, "Card", 0, 0, w, h);
    // Anchors and pivot all in the middle with no offset keep the card centred at any screen size;
    // the top left placement from Rect is replaced.
    card.SetAnchorMin({0.5f, 0.5f});
    card.SetAnchorMax({0.5f, 0.5f});
    card.SetPivot({0.5f, 0.5f});
    card.SetAnchoredPosition({0, 0});
    auto* bg = card.gameObject().AddComponent<engine::Image>();
    bg->SetSprite("RoundedButton");
    bg->imageType = engine::ImageType::Sliced;
    bg->pixelsPerUnitMultiplier = 2.0f;
    bg->color = color;
    return card;
}

// The name is the object's name, separate from the text shown, so a label can start empty and
// still be told apart.
engine::Text* EditorPanel::Label(engine::Transform& parent, const std::string& name, float x, float y, float w, float h,
                                 int size, const std::string& text) {
    auto* label = Rect(parent, name, x, y, w, h).gameObject().AddComponent<engine::Text>();
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->SetText(text);
    return label;
}

// Returns the label's text, not the button: a caller that needs the button's own object goes
// through the text's parent, as Build and RefreshWarnings do. Without a name the object is called
// after its label, so buttons that share a label, such as the "-" and "+" ones, pass names of
// their own.
engine::Text* EditorPanel::Button(engine::Transform& parent, const std::string& label, float x, float y, float w,
                                  float h, std::function<void()> onClick, const std::string& name) {
    auto& rt = Rect(parent, name.empty() ? label : name, x, y, w, h);
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->SetSprite("RoundedButton");
    image->imageType = engine::ImageType::Sliced;
    image->pixelsPerUnitMultiplier = 2.0f;
    // The colour follows from the exact label, once, when the button is made. Changing a label
    // here can change its colour, while a later SetText, as on the snap button, leaves it alone.
    // The "Save" of the close question turns green by the same rule.
    image->color = label == "Save"                           ? k_SaveColor
                   : label == "Play" || label == "Play here" ? k_PlayColor
                                                             : k_ButtonColor;
    auto* button = rt.gameObject().AddComponent<engine::Button>();
    // Set here: widgets made in editing mode are never awoken, which is where they would find it.
    button->targetGraphic = image;
    button->onClick.AddListener(std::move(onClick));
    auto* text = Label(rt, "Label", 0, 0, w, h, 20, label);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->bold = true;
    return text;
}

// A short text box that hands what was typed to onEnd when editing ends. The callback is kept by
// the field, so whatever it captures must stay valid as long as the field does or be checked on
// use.
engine::InputField* EditorPanel::Field(engine::Transform& parent, const std::string& name, float x, float y, float w,
                                       float h, std::function<void(const std::string&)> onEnd) {
    auto& rect = Rect(parent, name, x, y, w, h);
    auto* bg = rect.gameObject().AddComponent<engine::Image>();
    bg->SetSprite("RoundedButton");
    bg->imageType = engine::ImageType::Sliced;
    bg->pixelsPerUnitMultiplier = 2.0f;
    bg->color = Color(0.05f, 0.06f, 0.11f, 1.0f);
    auto* field = rect.gameObject().AddComponent<engine::InputField>();
    field->targetGraphic = bg;
    field->characterLimit = 16;
    // Inset by 6 on both sides, hence the width less 12.
    engine::Text* text = Label(rect, "Text", 6, 0, w - 12, h, 17, "");
    field->textComponent = text;
    // The event's argument can hold other types than a string; those are ignored.
    field->onEndEdit.AddListener([onEnd = std::move(onEnd)](const engine::PersistentEvent::Argument& value) {
        if (auto* typed = std::get_if<std::string>(&value)) onEnd(*typed);
    });
    return field;
}

// The variable y is a cursor running down the card: each block is placed at y and then adds its
// own height and gap. A block put in between must advance it too, or the next one lands on top.
// Meant to run once, since the lists of buttons and values are appended to.
void EditorPanel::Build(LevelEditor& editor) {
    engine::Ref<LevelEditor> ed(&editor);
    // Each button acts on the editor while it exists.
    auto act = [ed](void (LevelEditor::*fn)()) {
        // Wraps a method that takes no arguments and returns nothing; calls that need arguments
        // get a lambda of their own below. The reference is looked up at each click, so a click
        // after the editor is gone does nothing.
        return [ed, fn] {
            if (LevelEditor* e = ed.Get()) (e->*fn)();
        };
    };
    GameObject* root = GameObject::Create("Editor Panel");
    m_Root = root;
    ScreenCanvas(*root, 10);
    auto& card = Rect(root->transform(), "Card", 0, 0, k_Width, 0);
    // Anchored to the whole left edge, where a height of 0 means no difference from the parent:
    // the card is k_Width wide and as high as the screen.
    card.SetAnchorMin({0, 0});
    card.SetAnchorMax({0, 1});
    card.SetSizeDelta({k_Width, 0});
    m_Card = &card;
    auto* bg = card.gameObject().AddComponent<engine::Image>();
    bg->SetSprite("White");
    bg->color = k_CardColor;

    const float inner = k_Width - 2 * k_Pad;
    // Three columns with two gaps between them fill the inner width exactly.
    const float third = (inner - 2 * k_Gap) / 3;
    float y = k_Pad;
    // The level's name: what Save writes (a new name saves a copy under it).
    auto& nameRect = Rect(card, "Name", k_Pad, y, inner - 28, k_Row + 4);
    auto* nameBg = nameRect.gameObject().AddComponent<engine::Image>();
    nameBg->SetSprite("RoundedButton");
    nameBg->imageType = engine::ImageType::Sliced;
    nameBg->pixelsPerUnitMultiplier = 2.0f;
    nameBg->color = Color(0.05f, 0.06f, 0.11f, 1.0f);
    auto* field = nameRect.gameObject().AddComponent<engine::InputField>();
    field->targetGraphic = nameBg;
    field->characterLimit = 64;
    engine::Text* nameText = Label(nameRect, "Text", 10, 0, inner - 48, k_Row + 4, 24, "");
    nameText->bold = true;
    field->textComponent = nameText;
    // Runs when editing ends, not at every key, so a half-typed name never reaches the editor.
    field->onEndEdit.AddListener([ed](const engine::PersistentEvent::Argument& value) {
        auto* text = std::get_if<std::string>(&value);
        if (LevelEditor* e = ed.Get(); e && text) e->Rename(*text);
    });
    m_NameField = field;
    // Sits in the 28 units the name field leaves free at its right; Refresh writes a star here
    // while there are unsaved edits.
    m_Title = Label(card, "Unsaved", k_Pad + inner - 22, y, 22, k_Row + 4, 30, "");
    m_Title->bold = true;
    y += k_Row + 4;
    m_Info = Label(card, "Info", k_Pad, y, inner, 26, 18, "");
    y += 26 + k_Gap;
    Label(card, "Place", k_Pad, y, inner, 24, 18, "PLACE");
    y += 24;
    for (size_t i = 0; i < std::size(k_Palette); ++i) {
        // Column is i % 3 and row is i / 3 in whole numbers, so entry 4 goes to the second column
        // of the second row. The division has to happen before the cast, or rows would get
        // fractions.
        float x = k_Pad + static_cast<float>(i % 3) * (third + k_Gap);
        // Copied into a string that the callback owns, so it does not depend on the loop.
        std::string path = k_Palette[i].templatePath;
        // A click arms the entry (each press on the track then places one); a drag places it where let go.
        engine::Text* label = Button(card, k_Palette[i].label, x, y + static_cast<float>(i / 3) * (k_Row + k_Gap),
                                     third, k_Row, [ed, path] {
                                         if (LevelEditor* e = ed.Get()) e->Arm(path);
                                     });
        // Stored in palette order: PaletteAt and Refresh take position i here to be entry i of
        // k_Palette. The image is on the button, one level above the label that Button returns.
        m_PaletteButtons.emplace_back(label->transform().parent()->gameObject().GetComponent<engine::Image>());
    }
    // Room for two rows whatever the palette's size: a seventh entry would start a third row and
    // run into the heading below.
    y += 2 * (k_Row + k_Gap);
    Label(card, "Selection", k_Pad, y, inner, 24, 18, "SELECTED OBJECT");
    y += 24;
    // The order here is the order on screen, three to a row.
    const std::pair<const char*, std::function<void()>> selection[] = {
        {"Rotate",
         [ed] {
             // 15 degrees a press; with Shift held, a quarter turn.
             bool big = engine::Input::GetKey("shift");
             if (LevelEditor* e = ed.Get())
                 e->RotateSelected(big ? LevelEditor::k_RotateBigStep : LevelEditor::k_RotateStep);
         }},
        {"Bigger",
         [ed] {
             // The factors of Bigger and Smaller cancel out, 1.25 x 0.8 = 1, so one press of each
             // asks for the starting size again.
             if (LevelEditor* e = ed.Get()) e->ScaleSelected(1.25f);
         }},
        {"Smaller",
         [ed] {
             if (LevelEditor* e = ed.Get()) e->ScaleSelected(0.8f);
         }},
        {"Colour", act(&LevelEditor::RecolourSelected)},
        {"Duplicate", act(&LevelEditor::DuplicateSelected)},
        {"Delete", act(&LevelEditor::DeleteSelected)}};
    for (size_t i = 0; i < std::size(selection); ++i)
        Button(card, selection[i].first, k_Pad + static_cast<float>(i % 3) * (third + k_Gap),
               y + static_cast<float>(i / 3) * (k_Row + k_Gap), third, k_Row, selection[i].second);
    // Two rows again, which the six actions fill; a seventh needs this step raised.
    y += 2 * (k_Row + k_Gap);
    Button(card, "Undo", k_Pad, y, third, k_Row, act(&LevelEditor::Undo));
    Button(card, "Redo", k_Pad + third + k_Gap, y, third, k_Row, act(&LevelEditor::Redo));
    // The race from where the camera looks, to try one stretch without running the whole track.
    Button(card, "Play here", k_Pad + 2 * (third + k_Gap), y, third, k_Row, act(&LevelEditor::PlayFromCamera));
    y += k_Row + k_Gap;
    Label(card, "Level", k_Pad, y, inner, 24, 18, "LEVEL");
    y += 24;
    // Refresh has the same list in the same order and fills the values by index. A field added or
    // moved here must be changed there as well, or values appear beside the wrong names.
    const LevelEditor::Field fields[] = {LevelEditor::Field::Length,      LevelEditor::Field::Width,
                                         LevelEditor::Field::BufferStart, LevelEditor::Field::BufferEnd,
                                         LevelEditor::Field::Thickness,   LevelEditor::Field::Grid};
    const float step = 40.0f;
    for (LevelEditor::Field f : fields) {
        Label(card, LevelEditor::FieldLabel(f), k_Pad, y, inner - 2 * (step + k_Gap), 28, 19,
              LevelEditor::FieldLabel(f));
        // Starts empty; the Refresh at the end of Build writes the first value.
        m_FieldValues.emplace_back(
            Label(card, std::string(LevelEditor::FieldLabel(f)) + " Value", k_Pad + 150, y, 80, 28, 19, ""));
        // The two step buttons are placed from the right edge: "+" ends where the inner width ends
        // and "-" stands one gap to its left. The last argument names them after the field, since
        // their labels are the same in every row.
        Button(
            card, "-", inner + k_Pad - 2 * step - k_Gap, y, step, 28,
            [ed, f] {
                if (LevelEditor* e = ed.Get()) e->StepField(f, -1);
            },
            std::string(LevelEditor::FieldLabel(f)) + " Down");
        Button(
            card, "+", inner + k_Pad - step, y, step, 28,
            [ed, f] {
                if (LevelEditor* e = ed.Get()) e->StepField(f, 1);
            },
            std::string(LevelEditor::FieldLabel(f)) + " Up");
        y += 28 + 3;
    }
    // The snap button's own label says whether snapping is on.
    m_Snap = Button(card, "Snap", k_Pad, y, inner, k_Row, [ed] {
        // Reads the setting at the time of the click and asks for the opposite, so it stays right
        // when snapping was changed elsewhere.
        if (LevelEditor* e = ed.Get()) e->SetSnapToGrid(!e->state().level().SnapToGrid);
    });
    y += k_Row + k_Gap + 4;
    Button(card, "Save", k_Pad, y, third, k_Row + 6, [ed] {
        if (LevelEditor* e = ed.Get()) e->Save();
    });
    Button(card, "New", k_Pad + third + k_Gap, y, third, k_Row + 6, act(&LevelEditor::New));
    Button(card, "Play", k_Pad + 2 * (third + k_Gap), y, third, k_Row + 6, [ed] {
        if (LevelEditor* e = ed.Get()) e->Play();
    });
    y += k_Row + 6 + k_Gap;
    // Two or so lines of small text, aligned to the top so that a short message stays close to the
    // buttons above.
    m_Message = Label(card, "Message", k_Pad, y, inner, 40, 15, "");
    m_Message->alignment = engine::TextAnchor::UpperLeft;
    y += 40 + 2;
    const float half = (inner - k_Gap) / 2;
    // The object is called "Open", without the dots of its label.
    Button(card, "Open...", k_Pad, y, half, k_Row, act(&LevelEditor::ShowLevelList), "Open");
    Button(card, "Shortcuts (F1)", k_Pad + half + k_Gap, y, half, k_Row, act(&LevelEditor::ToggleHelp), "Help");
    // The box drawn on the track to select what is inside it.
    auto& box = Rect(root->transform(), "Selection Box", 0, 0, 0, 0);
    // Anchored at the bottom left, unlike the other widgets, because ShowBox places it from screen
    // points that count from there.
    box.SetAnchorMin({0, 0});
    box.SetAnchorMax({0, 0});
    box.SetPivot({0, 0});
    auto* boxImage = box.gameObject().AddComponent<engine::Image>();
    boxImage->SetSprite("White");
    boxImage->color = Color(1.0f, 0.85f, 0.1f, 0.18f);
    // The box lies under the pointer while it is drawn, so it must not take the pointer's events
    // itself.
    boxImage->raycastTarget = false;
    m_Box = boxImage;
    box.gameObject().SetActive(false);
    // The parts from here on hang under m_Root or read the editor, so the root has to exist
    // already.
    BuildWarnings(editor);
    m_Inspector.Build(root->transform(), editor);
    m_Strip.Build(root->transform(), k_Width);
    m_Ruler.Build(root->transform());
    BuildCloseQuestion(editor);
    // Last, because it refreshes the inspector, strip and ruler too, and those must have been
    // built. It also fills the labels that were created empty.
    Refresh(editor);
}

// Gives the template path of the palette entry under a screen point, edges included, or an empty
// string when there is none. This lets a drag that starts on a button be traced to its entry.
std::string EditorPanel::PaletteAt(engine::Vector2 screen) const {
    for (size_t i = 0; i < m_PaletteButtons.size() && i < std::size(k_Palette); ++i) {
        const engine::Image* image = m_PaletteButtons[i].Get();
        auto* rect = image ? dynamic_cast<const engine::RectTransform*>(&image->transform()) : nullptr;
        if (!rect) continue;
        // Corner 0 is the bottom left and corner 2 the top right; the two are enough for a
        // rectangle that is not rotated.
        auto c = rect->worldCorners();
        if (screen.x >= c[0].x && screen.x <= c[2].x && screen.y >= c[0].y && screen.y <= c[2].y)
            return k_Palette[i].templatePath;
    }
    return {};
}

// The two corners may come in any order, so a box can be dragged in any direction.
void EditorPanel::ShowBox(engine::Vector2 a, engine::Vector2 b) {
    engine::Image* image = m_Box.Get();
    if (!image) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(&image->transform());
    if (!rect) return;
    // Canvas units: the canvas matches the screen's height to its 720 reference.
    const float scale = static_cast<float>(std::max(engine::Screen::height(), 1)) / 720.0f;
    // The smaller coordinates give the bottom left corner. On a 1080-high screen the scale is 1.5:
    // points (900, 300) and (600, 600) give position (400, 200) and size (200, 200).
    rect->SetAnchoredPosition({std::min(a.x, b.x) / scale, std::min(a.y, b.y) / scale});
    rect->SetSizeDelta({std::fabs(a.x - b.x) / scale, std::fabs(a.y - b.y) / scale});
    if (!image->gameObject().activeSelf()) image->gameObject().SetActive(true);
}

void EditorPanel::HideBox() {
    if (engine::Image* image = m_Box.Get(); image && image->gameObject().activeSelf())
        image->gameObject().SetActive(false);
}

// Makes a fixed number of rows up front; RefreshWarnings later fills, shows and hides them. Needs
// m_Root, so Build calls it after making the root.
void EditorPanel::BuildWarnings(LevelEditor& editor) {
    engine::Ref<LevelEditor> ed(&editor);
    const float w = 420.0f, row = 30.0f;
    auto& box = Rect(m_Root->transform(), "Warnings", 0, 0, w, 40 + k_WarningRows * (row + 3));
    // Anchor and pivot in the top right corner: when RefreshWarnings changes the height, the box
    // grows downwards and its corner stays put.
    box.SetAnchorMin({1, 1});
    box.SetAnchorMax({1, 1});
    box.SetPivot({1, 1});
    // Set directly, not through Rect, so y is not negated here: minus the padding moves the box
    // down and to the left, into the screen.
    box.SetAnchoredPosition({-k_Pad, -k_Pad});
    m_Warnings = &box.gameObject();
    auto* bg = box.gameObject().AddComponent<engine::Image>();
    bg->SetSprite("RoundedButton");
    bg->imageType = engine::ImageType::Sliced;
    bg->pixelsPerUnitMultiplier = 2.0f;
    bg->color = Color(0.35f, 0.12f, 0.08f, 0.85f);
    m_WarningsTitle = Label(box, "Title", 12, 4, w - 24, 32, 19, "");
    m_WarningsTitle->bold = true;
    for (int i = 0; i < k_WarningRows; ++i) {
        // The row passes its index, not a problem, so a click refers to whatever stands at that
        // place in the editor's list at that moment. The label is empty at first, which is why the
        // name is given.
        engine::Text* text = Button(
            box, "", 8, 38 + static_cast<float>(i) * (row + 3), w - 16, row,
            [ed, i] {
                if (LevelEditor* e = ed.Get()) e->ShowProblem(i);
            },
            "Warning " + std::to_string(i + 1));
        text->fontSize = 15;
        text->bold = false;
        text->alignment = engine::TextAnchor::MiddleLeft;
        m_WarningRows.emplace_back(text);
    }
}

// Shows the first problems in the editor's order, one per row, and hides the whole box when there
// are none.
void EditorPanel::RefreshWarnings(const LevelEditor& editor) {
    const auto& problems = editor.problems();
    if (GameObject* box = m_Warnings.Get(); box && box->activeSelf() != !problems.empty())
        box->SetActive(!problems.empty());
    // As tall as the rows it shows.
    if (GameObject* box = m_Warnings.Get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&box->transform())) {
            int rows = std::min(static_cast<int>(problems.size()), k_WarningRows);
            // 44 for the title and margins plus 33 for each row, its 30 and the gap of 3: three
            // problems give 143.
            rect->SetSizeDelta({rect->sizeDelta().x, 44.0f + static_cast<float>(rows) * 33.0f});
        }
    // Counts all problems, also those beyond the last row, so the number can be higher than the
    // rows shown.
    if (auto* t = m_WarningsTitle.Get())
        t->SetText(std::to_string(problems.size()) + (problems.size() == 1 ? " warning" : " warnings"));
    for (size_t i = 0; i < m_WarningRows.size(); ++i) {
        engine::Text* t = m_WarningRows[i].Get();
        if (!t) continue;
        // The row's text is a child of its button; the button is switched, so that background and
        // text disappear together.
        GameObject& button = t->transform().parent()->gameObject();
        bool shown = i < problems.size();
        if (button.activeSelf() != shown) button.SetActive(shown);
        if (!shown) continue;
        const auto& p = problems[i];
        // Entries count from 0 but are shown from 1, as in the selection line: entry 2 reads "#3
        // ...". A negative entry belongs to no object and reads "Level: ...".
        std::string row = p.entry >= 0 ? std::string("#") : std::string("Level: ");
        if (p.entry >= 0) row.append(std::to_string(p.entry + 1)).append(" ");
        t->SetText(row.append(p.text));
    }
}

// Built as a root of its own rather than under the panel, with a canvas that sorts above it.
void EditorPanel::BuildCloseQuestion(LevelEditor& editor) {
    engine::Ref<LevelEditor> ed(&editor);
    GameObject* root = GameObject::Create("Close Question");
    m_CloseQuestion = root;
    ScreenCanvas(*root, 30);
    // A dimmed screen behind the card: the answer comes before anything else.
    auto& shade = Rect(root->transform(), "Shade", 0, 0, 0, 0);
    // Anchors at opposite corners with no size difference stretch the shade over the whole screen,
    // whatever its shape.
    shade.SetAnchorMin({0, 0});
    shade.SetAnchorMax({1, 1});
    shade.SetSizeDelta({0, 0});
    shade.SetAnchoredPosition({0, 0});
    auto* dim = shade.gameObject().AddComponent<engine::Image>();
    dim->SetSprite("White");
    dim->color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    const float w = 460.0f, h = 170.0f;
    auto& card = CentredCard(shade, w, h, k_CardColor);
    const float inner = w - 2 * k_Pad;
    m_CloseText = Label(card, "Question", k_Pad, k_Pad, inner, 70, 22, "");
    m_CloseText->alignment = engine::TextAnchor::MiddleCenter;
    m_CloseText->bold = true;
    const float third = (inner - 2 * k_Gap) / 3;
    // Measured up from the card's bottom: 170 - 14 - 34 - 6 = 116, so the buttons, 40 high, end at
    // 156 and leave the padding free.
    const float y = h - k_Pad - k_Row - 6;
    auto answer = [ed](void (LevelEditor::*fn)()) {
        return [ed, fn] {
            if (LevelEditor* e = ed.Get()) (e->*fn)();
        };
    };
    // Named apart from the panel's own "Save" button, which has the same label.
    Button(card, "Save", k_Pad, y, third, k_Row + 6, answer(&LevelEditor::CloseSaving), "Close Save");
    Button(card, "Discard", k_Pad + third + k_Gap, y, third, k_Row + 6, answer(&LevelEditor::CloseDiscarding),
           "Close Discard");
    Button(card, "Cancel", k_Pad + 2 * (third + k_Gap), y, third, k_Row + 6, answer(&LevelEditor::CancelClose),
           "Close Cancel");
    // Hidden until RefreshCloseQuestion finds that the editor is asking.
    root->SetActive(false);
}

// The editor alone decides whether the question is open; its buttons call the editor, and the card
// follows here at the next refresh.
void EditorPanel::RefreshCloseQuestion(const LevelEditor& editor) {
    GameObject* root = m_CloseQuestion.Get();
    if (!root) return;
    if (root->activeSelf() != editor.askingToClose()) root->SetActive(editor.askingToClose());
    if (auto* t = m_CloseText.Get())
        t->SetText("\"" + editor.levelName() + "\" has unsaved edits.\nSave them before closing?");
}

// Copies state one way, from the editor to the widgets, and tolerates widgets that are gone.
// Because nothing here calls back into the editor, it can run as often as needed.
void EditorPanel::Refresh(const LevelEditor& editor) {
    const LevelState& s = editor.state();
    // Left alone while it has the focus, or a refresh would overwrite what is being typed. The
    // text is set without notifying, so it does not look like an edit by the user.
    if (auto* f = m_NameField.Get(); f && !f->isFocused() && f->text() != editor.levelName())
        f->SetTextWithoutNotify(editor.levelName());
    if (auto* t = m_Title.Get()) t->SetText(editor.dirty() ? "*" : "");
    if (auto* t = m_Info.Get()) {
        std::string info = std::to_string(s.Entries.size()) + (s.Entries.size() == 1 ? " object" : " objects");
        int sel = editor.selected();
        // Several selected objects are named together; a single one is shown with its number
        // counted from 1. The index is checked against the entries first, so -1 or one past the
        // end adds nothing.
        if (editor.selection().size() > 1)
            info += "  |  " + editor.SelectionName() + " selected";
        else if (sel >= 0 && sel < static_cast<int>(s.Entries.size()))
            info +=
                "  |  " + LevelEditor::ObjectName(s.Entries[static_cast<size_t>(sel)]) + " #" + std::to_string(sel + 1);
        t->SetText(info);
    }
    // Must list the fields in the order Build used, since value i belongs to field i.
    const LevelEditor::Field fields[] = {LevelEditor::Field::Length,      LevelEditor::Field::Width,
                                         LevelEditor::Field::BufferStart, LevelEditor::Field::BufferEnd,
                                         LevelEditor::Field::Thickness,   LevelEditor::Field::Grid};
    for (size_t i = 0; i < m_FieldValues.size() && i < std::size(fields); ++i)
        if (auto* t = m_FieldValues[i].Get()) t->SetText(Number(LevelEditor::FieldValue(s, fields[i])));
    if (auto* t = m_Snap.Get()) t->SetText(s.level().SnapToGrid ? "Snap to grid: on" : "Snap to grid: off");
    if (auto* t = m_Message.Get()) t->SetText(editor.message());
    // The armed palette entry stands out.
    for (size_t i = 0; i < m_PaletteButtons.size() && i < std::size(k_Palette); ++i)
        if (engine::Image* image = m_PaletteButtons[i].Get())
            image->color = editor.placing() == k_Palette[i].templatePath ? k_ArmedColor : k_ButtonColor;
    RefreshWarnings(editor);
    m_Inspector.Refresh(editor);
    m_Strip.Refresh(editor);
    m_Ruler.Refresh(editor);
}

// Tells whether a screen point is on the interface rather than on the track. The ruler's marks and
// the selection box are not tested, so a point over those alone counts as the track.
bool EditorPanel::Contains(engine::Vector2 screen) const {
    if (!m_Root || !m_Root->activeInHierarchy()) return false;
    auto inside = [screen](const engine::RectTransform* rect) {
        // A hidden rectangle still has corners, so without this test a closed warnings box would
        // go on claiming its area.
        if (!rect || !rect->gameObject().activeInHierarchy()) return false;
        auto corners = rect->worldCorners();
        return screen.x >= corners[0].x && screen.x <= corners[2].x && screen.y >= corners[0].y &&
               screen.y <= corners[2].y;
    };
    const GameObject* warnings = m_Warnings.Get();
    return inside(m_Card.Get()) || m_Inspector.Contains(screen) || m_Strip.TrackZAt(screen) ||
           (warnings && inside(dynamic_cast<const engine::RectTransform*>(&warnings->transform())));
}

} // namespace RizevOderer::Editor
