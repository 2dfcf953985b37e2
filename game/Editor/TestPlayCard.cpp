/*
 * Shows a hint during a test play and a result card at its end. Build makes both and leaves the
 * card hidden, Update keeps looking for the race manager until it can register as an end listener,
 * and RaceEnded then fills in the card's texts and shows it. The card's button asks the level
 * editor to stop playing.
 */
#include "game/Editor/TestPlayCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Editor/EditorPanel.h"
#include "game/Editor/LevelEditor.h"
#include "game/Runner/GameManager.h"

#include <cstdio>

namespace RizevOderer::Editor {

using engine::Color;
using engine::GameObject;

namespace {
// Both anchors sit on one point of the parent, so the size stays fixed, and x and y lead from that
// point to the middle of the new rectangle. The hint, with anchor (0.5, 1) and y = -30, is centred
// 30 units below the top edge.
engine::RectTransform& Centred(engine::Transform& parent, const std::string& name, float x, float y, float w, float h,
                               engine::Vector2 anchor) {
    GameObject* go = GameObject::Create(name);
    auto& rt = go->UseTransform<engine::RectTransform>();
    rt.SetParent(&parent, false);
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return rt;
}

engine::Text* TextOn(engine::RectTransform& rt, int size, bool bold, const std::string& text) {
    auto* t = rt.gameObject().AddComponent<engine::Text>();
    t->fontSize = size;
    t->bold = bold;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->SetText(text);
    return t;
}

engine::Image* Panel(engine::RectTransform& rt, Color color) {
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->SetSprite("RoundedButton");
    image->imageType = engine::ImageType::Sliced;
    image->pixelsPerUnitMultiplier = 2.0f;
    image->color = color;
    return image;
}
} // namespace

void TestPlayCard::Build() {
    EditorPanel::ScreenCanvas(gameObject(), 20);
    auto& hint = Centred(transform(), "Hint", 0, -30, 560, 40, {0.5f, 1.0f});
    Panel(hint, Color(0.10f, 0.12f, 0.20f, 0.80f));
    TextOn(Centred(hint, "Text", 0, 0, 540, 40, {0.5f, 0.5f}), 20, true, k_Hint);

    auto& card = Centred(transform(), "Result", 0, 0, 420, 220, {0.5f, 0.5f});
    m_Card = &card.gameObject();
    Panel(card, Color(0.10f, 0.12f, 0.20f, 0.92f));
    m_Title = TextOn(Centred(card, "Title", 0, 60, 380, 50, {0.5f, 0.5f}), 34, true, "");
    m_Line = TextOn(Centred(card, "Line", 0, 10, 380, 36, {0.5f, 0.5f}), 20, false, "");
    auto& back = Centred(card, "Back to the editor", 0, -60, 280, 50, {0.5f, 0.5f});
    auto* image = Panel(back, Color::Hex(0xe08a1e));
    auto* button = back.gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->onClick.AddListener([] {
        // The editor is looked up at the click and not captured here, so a click without an editor
        // does nothing.
        if (LevelEditor* editor = LevelEditor::Instance()) editor->StopPlaying();
    });
    TextOn(Centred(back, "Label", 0, 0, 280, 50, {0.5f, 0.5f}), 22, true, "Back to the editor");
    // Hidden only once its texts and button are in place; RaceEnded switches it on.
    card.gameObject().SetActive(false);
}

void TestPlayCard::Update() {
    // The race manager comes with the race's first frames, after the card.
    if (m_Listening) return;
    if (Runner::GameManager* gm = Runner::GameManager::Instance()) {
        // Set together with the registration, so that the card is added as a listener just once.
        m_Listening = true;
        gm->AddEndListener(*this);
    }
}

void TestPlayCard::RaceEnded(Runner::RaceOutcome outcome) {
    m_Outcome = outcome;
    Runner::GameManager* gm = Runner::GameManager::Instance();
    std::string line = "The runner was knocked out";
    if (outcome == Runner::RaceOutcome::Won) {
        line = "Over the line";
        // A position of 0 or less counts as unknown and leaves the general wording.
        if (gm && gm->playerPosition > 0) line = "Place " + std::to_string(gm->playerPosition);
        // A negative time counts as none and is left out. Place 2 with a time of 31.46 reads
        // "Place 2 in 31.5 s".
        if (gm && gm->playerFinishTime >= 0.0f) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " in %.1f s", static_cast<double>(gm->playerFinishTime));
            line += buf;
        }
    }
    // Each part is checked on its own, so a text that is gone does not keep the card from showing.
    if (auto* t = m_Title.Get()) t->SetText(outcome == Runner::RaceOutcome::Won ? "Finished" : "Out of the race");
    if (auto* t = m_Line.Get()) t->SetText(line);
    if (GameObject* card = m_Card.Get()) card->SetActive(true);
}

std::string TestPlayCard::title() const {
    const engine::Text* t = m_Title.Get();
    return t ? t->text() : std::string();
}

} // namespace RizevOderer::Editor
