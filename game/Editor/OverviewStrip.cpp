/*
 * Draws the whole track as a small upright map and turns a point on it back into a track position.
 * Build makes the fixed blocks once; Refresh then takes the track's extent from the editor's
 * state, places the slab, lines and dots, and marks the stretch the camera sees. Share and
 * TrackZAt both use the m_From and m_To that Refresh last stored, so a press is read on the same
 * scale as the picture.
 */
#include "game/Editor/OverviewStrip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Editor/CameraRig.h"
#include "game/Editor/EditorPanel.h"
#include "game/Editor/LevelEditor.h"

#include <algorithm>
#include <cmath>

namespace RizevOderer::Editor {

using engine::GameObject;

namespace {
constexpr float k_Height = 720.0f - 2 * OverviewStrip::k_Margin;
constexpr float k_Inset = 6.0f;
constexpr float k_DotSize = 6.0f;

engine::RectTransform& Block(engine::Transform& parent, const std::string& name, engine::Color colour) {
    auto& rt = EditorPanel::Rect(parent, name, 0, 0, 0, 0);
    // From the bottom left of the strip, y upwards, as the track runs.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->SetSprite("White");
    image->color = colour;
    // The blocks let pointer hits through, so that none of them catches a press meant for the
    // strip.
    image->raycastTarget = false;
    return rt;
}
} // namespace

void OverviewStrip::Build(engine::Transform& canvas, float left) {
    auto& strip = EditorPanel::Rect(canvas, "Overview", left + k_Margin, k_Margin, k_Width, k_Height);
    m_Root = &strip.gameObject();
    auto* bg = strip.gameObject().AddComponent<engine::Image>();
    bg->SetSprite("RoundedButton");
    bg->imageType = engine::ImageType::Sliced;
    bg->pixelsPerUnitMultiplier = 2.0f;
    bg->color = engine::Color(0.10f, 0.12f, 0.20f, 0.75f);
    m_Slab = &Block(strip, "Slab", engine::Color::Hex(0xe9dcb8));
    m_Start = &Block(strip, "Start", engine::Color::White());
    m_Finish = &Block(strip, "Finish", engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
    m_View = &Block(strip, "View", engine::Color(1.0f, 0.85f, 0.1f, 0.35f));
}

float OverviewStrip::Share(float z) const {
    // With the track from -20 to 120, z = 50 gives 0.5; positions beyond either end stick to that
    // end, and a track without length gives 0 instead of a division by zero.
    return m_To > m_From ? std::clamp((z - m_From) / (m_To - m_From), 0.0f, 1.0f) : 0.0f;
}

engine::Image* OverviewStrip::Dot(size_t index) {
    // Dots are made on demand up to this index and kept afterwards, so a shrinking level only
    // hides them.
    while (m_Dots.size() <= index) {
        GameObject* root = m_Root.Get();
        if (!root) return nullptr;
        auto& rt = Block(root->transform(), "Object", engine::Color::White());
        rt.SetSizeDelta({k_DotSize, k_DotSize});
        m_Dots.emplace_back(rt.gameObject().GetComponent<engine::Image>());
    }
    return m_Dots[index].Get();
}

void OverviewStrip::Refresh(const LevelEditor& editor) {
    if (!m_Root) return;
    const auto& level = editor.state().level();
    m_From = -std::max(level.LevelLengthBufferStart, 0.0f);
    m_To = std::max(level.LevelLength, 0.0f) + std::max(level.LevelLengthBufferEnd, 0.0f);
    // The lower limit keeps the division in the across function away from zero.
    m_HalfWidth = std::max(level.LevelWidth * 0.5f, 0.5f);
    const float inner = k_Width - 2 * k_Inset;
    // Maps the track's width onto the inner 28 of the strip's 40 units: x = 0 lands at 20, the
    // right edge at 34, and anything further out stays at the edge.
    auto across = [&](float x) { return k_Inset + (std::clamp(x / m_HalfWidth, -1.0f, 1.0f) * 0.5f + 0.5f) * inner; };
    if (auto* slab = m_Slab.Get()) {
        slab->SetAnchoredPosition({k_Inset, 0});
        slab->SetSizeDelta({inner, k_Height});
    }
    for (auto [line, z] : {std::pair{m_Start.Get(), 0.0f}, std::pair{m_Finish.Get(), level.LevelLength}})
        if (line) {
            // Half the line's thickness of 3 is taken off to centre it on its z, and it sticks out
            // 2 units on each side of the slab.
            line->SetAnchoredPosition({k_Inset - 2, Share(z) * k_Height - 1.5f});
            line->SetSizeDelta({inner + 4, 3});
        }
    // The dots: only when an object came, went, moved or changed colour.
    std::vector<Shown> now;
    now.reserve(editor.state().Entries.size());
    for (const auto& e : editor.state().Entries) {
        engine::Vector3 at = LevelEditor::Snapped(editor.state(), e);
        // Full opacity keeps the dot of a see-through object visible.
        now.push_back({at.x, at.z, engine::Color(e.BaseColor.r, e.BaseColor.g, e.BaseColor.b, 1.0f)});
    }
    // The second condition makes up for dots still missing although the level is unchanged.
    if (now != m_Shown || m_Dots.size() < now.size()) {
        for (size_t i = 0; i < now.size(); ++i)
            if (engine::Image* dot = Dot(i)) {
                auto& rt = static_cast<engine::RectTransform&>(dot->transform());
                rt.SetAnchoredPosition({across(now[i].x) - k_DotSize / 2, Share(now[i].z) * k_Height - k_DotSize / 2});
                dot->color = now[i].colour;
                if (!dot->gameObject().activeSelf()) dot->gameObject().SetActive(true);
            }
        for (size_t i = now.size(); i < m_Dots.size(); ++i)
            if (engine::Image* dot = m_Dots[i].Get(); dot && dot->gameObject().activeSelf())
                dot->gameObject().SetActive(false);
        m_Shown = std::move(now);
    }
    // The stretch of the centre line the camera shows, from the free view's bottom to its top (or the
    // far end, where the view reaches the horizon).
    CameraRig* rig = editor.cameraRig();
    engine::Camera* camera = rig ? rig->camera() : nullptr;
    auto* view = m_View.Get();
    if (!camera || !view) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // The panel's width is scaled from the 720-high reference to pixels, and the middle lies
    // halfway between its edge and the screen's right edge: a panel 400 pixels wide on a 1600
    // screen gives 1000.
    const float middle = (EditorPanel::k_Width * h / 720.0f + w) * 0.5f;
    auto low = LevelView::GroundPoint(*camera, {middle, 0.0f});
    auto high = LevelView::GroundPoint(*camera, {middle, h});
    const float a = Share(low ? low->z : m_From), b = high ? Share(high->z) : 1.0f;
    view->SetAnchoredPosition({0, a * k_Height});
    // At least 2 units high, so that the mark never vanishes.
    view->SetSizeDelta({k_Width, std::max((b - a) * k_Height, 2.0f)});
}

std::optional<float> OverviewStrip::TrackZAt(engine::Vector2 screen) const {
    const GameObject* root = m_Root.Get();
    if (!root || !root->activeInHierarchy()) return std::nullopt;
    auto* rect = dynamic_cast<const engine::RectTransform*>(&root->transform());
    if (!rect) return std::nullopt;
    auto c = rect->worldCorners();
    // Corner 0 is the bottom left and corner 2 the top right; a strip without height is refused
    // because the next step divides by it.
    if (screen.x < c[0].x || screen.x > c[2].x || screen.y < c[0].y || screen.y > c[2].y || c[2].y <= c[0].y)
        return std::nullopt;
    // Reverses Share: a press halfway up a track from -20 to 120 gives 50.
    return m_From + (screen.y - c[0].y) / (c[2].y - c[0].y) * (m_To - m_From);
}

} // namespace RizevOderer::Editor
