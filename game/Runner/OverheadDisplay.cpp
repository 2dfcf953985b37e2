/*
 * Keeps one runner's component look-ups and repeats them only when its structure stamp or activity
 * differs from the kept pair.
 */
#include "game/Runner/OverheadDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace RizevOderer::Runner {

void OverheadDisplay::Refresh(const engine::GameObject& runner) {
    if (m_Stamp == runner.structureStamp() && m_Active == runner.activeInHierarchy()) return;
    m_Stamp = runner.structureStamp();
    m_Active = runner.activeInHierarchy();
    m_Label = engine::Ref<engine::Text>(runner.GetComponentInChildren<engine::Text>());
    // Emptied first, or images from the previous look-up would stay in the list.
    m_Images.clear();
    for (engine::Image* image : runner.GetComponentsInChildren<engine::Image>())
        m_Images.emplace_back(image);
}

} // namespace RizevOderer::Runner
