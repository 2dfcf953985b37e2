/*
 * Keeps a fixed pool of text marks and moves them every refresh so that they label distances along
 * the track's left edge. Build fills the pool with hidden marks and has to run before Refresh has
 * anything to show. Refresh walks the track away from the camera, projects each distance to the
 * screen and gives the ones that fit to the next free mark. Marks left over are hidden, so the
 * active marks are the current result, and shown reads them back from that.
 */
#include "game/Editor/DistanceRuler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Editor/CameraRig.h"
#include "game/Editor/EditorPanel.h"
#include "game/Editor/LevelEditor.h"
#include "game/Editor/NumberText.h"

#include <cmath>

namespace RizevOderer::Editor {

namespace {
constexpr float k_MarkWidth = 70.0f;
constexpr float k_MarkHeight = 22.0f;
} // namespace

// The bounds are exclusive: a distance of 24.9 gives 5, exactly 25 gives 10.
float DistanceRuler::Step(float distance) {
    return distance < 25.0f ? 5.0f : distance < 70.0f ? 10.0f : distance < 150.0f ? 25.0f : 50.0f;
}

void DistanceRuler::Build(engine::Transform& canvas) {
    // The pool is appended to, so a second Build would add another set of marks.
    for (int i = 0; i < k_Marks; ++i) {
        engine::Text* mark =
            EditorPanel::Label(canvas, "Distance " + std::to_string(i + 1), 0, 0, k_MarkWidth, k_MarkHeight, 16, "");
        auto& rt = static_cast<engine::RectTransform&>(mark->transform());
        // Placed by its right end, in canvas units from the bottom left.
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({1, 0.5f});
        mark->alignment = engine::TextAnchor::MiddleRight;
        mark->bold = true;
        mark->raycastTarget = false;
        mark->gameObject().SetActive(false);
        m_Marks.emplace_back(mark);
    }
}

// Without a rig or camera nothing is placed and the last loop hides the whole pool.
void DistanceRuler::Refresh(const LevelEditor& editor) {
    CameraRig* rig = editor.cameraRig();
    engine::Camera* camera = rig ? rig->camera() : nullptr;
    const auto& level = editor.state().level();
    const float scale = static_cast<float>(std::max(engine::Screen::height(), 1)) / 720.0f;
    const float freeLeft = EditorPanel::k_Width * scale;
    size_t used = 0;
    if (camera) {
        const float step = Step(rig->distance);
        const float x = -std::max(level.LevelWidth, 0.0f) * 0.5f - 0.3f;
        // Farther than a few camera distances the marks crowd at the horizon.
        const float end = std::min(std::max(level.LevelLength, 0.0f) + std::max(level.LevelLengthBufferEnd, 0.0f),
                                   rig->focusZ + 6.0f * rig->distance);
        // Far below any screen position, so the first mark passes the spacing test.
        float lastY = -1e9f;
        // From the first mark at or past the view's near edge (the start line is 0).
        const float first = std::max(0.0f, step * std::floor((rig->focusZ - rig->distance) / step));
        // With focusZ 57 and distance 30 the step is 10 and the walk begins at 20. The small
        // tolerance keeps a mark that falls exactly on the end despite rounding in the sum.
        for (float z = first; z <= end + 1e-3f && used < m_Marks.size(); z += step) {
            engine::Vector3 s = camera->WorldToScreenPoint({x, 0.0f, z});
            if (s.z <= 0.0f || s.y < 0.0f || s.x < freeLeft + 10.0f) continue;
            if (s.y > static_cast<float>(engine::Screen::height())) break;
            // Too close to the mark below it to read: left out.
            if (s.y - lastY < 16.0f * scale) continue;
            lastY = s.y;
            // Taken only after all the tests, so skipped distances use up no mark.
            engine::Text* mark = m_Marks[used++].Get();
            if (!mark) continue;
            auto& rt = static_cast<engine::RectTransform&>(mark->transform());
            // Pixels become canvas units: on a 1080-high screen the scale is 1.5, so x 600 puts
            // the right end at 396.
            rt.SetAnchoredPosition({s.x / scale - 4.0f, s.y / scale});
            const std::string text = NumberText::Of(z);
            if (mark->text() != text) mark->SetText(text);
            if (!mark->gameObject().activeSelf()) mark->gameObject().SetActive(true);
        }
    }
    for (size_t i = used; i < m_Marks.size(); ++i)
        if (engine::Text* mark = m_Marks[i].Get(); mark && mark->gameObject().activeSelf())
            mark->gameObject().SetActive(false);
}

// The pool is filled from the nearest distance on, so pool order is distance order.
std::vector<const engine::Text*> DistanceRuler::shown() const {
    std::vector<const engine::Text*> texts;
    for (const auto& m : m_Marks)
        if (const engine::Text* t = m.Get(); t && t->gameObject().activeSelf()) texts.push_back(t);
    return texts;
}

} // namespace RizevOderer::Editor
