#include "game/Shared/UI/ScreenGallery.h"

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"

#include <algorithm>

namespace RizevOderer::Gameplay {

void ScreenGallery::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_SecondsPerView);
    BR_FIELD(v, m_SampleGold);
    BR_FIELD(v, m_SampleXp);
    BR_FIELD(v, m_SampleStars);
}

void ScreenGallery::Update() {
    Core::UIManager* ui = Core::UIManager::Instance();
    if (!ui || ui->Views().empty()) return;
    // The first view comes at once; the comparison allows a microsecond so the turn falls on the same
    // frame at any frame rate whose frames add up to the interval.
    m_Elapsed += engine::Time::deltaTime();
    if (m_Shown >= 0 && m_Elapsed + 1e-6f < std::max(m_SecondsPerView, 0.0f)) return;
    m_Elapsed = 0.0f;
    m_Shown = (m_Shown + 1) % static_cast<int>(ui->Views().size());
    if (Hud* hud = ui->GetView<Hud>()) {
        hud->SetGoldValue(m_SampleGold);
        hud->SetXpValue(m_SampleXp);
    }
    if (Runner::LevelCompleteScreen* complete = ui->GetView<Runner::LevelCompleteScreen>()) {
        complete->SetGoldValue(m_SampleGold);
        complete->SetXpValue(m_SampleXp);
        complete->SetStarCount(m_SampleStars);
    }
    if (Core::View* view = ui->Views()[static_cast<size_t>(m_Shown)].Get()) ui->Show(view, false);
}

} // namespace RizevOderer::Gameplay
