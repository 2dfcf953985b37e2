#include "game/Shared/UI/MainMenu.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneManager.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/SequenceManager.h"
#include "game/Shared/UI/SettingsMenu.h"
#include "game/Shared/UI/ShopView.h"
#include "game/Shared/UI/ViewControls.h"

namespace RizevOderer::Runner {

void MainMenu::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_StartButton);
    BR_FIELD(v, m_SettingsButton);
    BR_FIELD(v, m_ShopButton);
    BR_FIELD(v, m_RaceButton);
    BR_FIELD(v, m_StartButtonEvent);
}

void MainMenu::OnEnable() {
    ViewControls::Listen(m_StartButton, this, &MainMenu::OnStartButtonClicked, "m_StartButton");
    ViewControls::Listen(m_SettingsButton, this, &MainMenu::OnSettingsButtonClicked, "m_SettingsButton");
    ViewControls::Listen(m_ShopButton, this, &MainMenu::OnShopButtonClicked, "m_ShopButton");
    ViewControls::Listen(m_RaceButton, this, &MainMenu::OnRaceButtonClicked, "m_RaceButton");
}

void MainMenu::OnDisable() {
    ViewControls::StopListening(m_StartButton, this, &MainMenu::OnStartButtonClicked);
    ViewControls::StopListening(m_SettingsButton, this, &MainMenu::OnSettingsButtonClicked);
    ViewControls::StopListening(m_ShopButton, this, &MainMenu::OnShopButtonClicked);
    ViewControls::StopListening(m_RaceButton, this, &MainMenu::OnRaceButtonClicked);
}

// Each handler plays the click itself; the button's own click in the same frame falls inside the audio
// manager's interval and is dropped, so one click is heard.
void MainMenu::OnStartButtonClicked() {
    // Listeners may switch to another view during this call; the click after it uses no member of
    // the menu.
    ViewControls::Raise(m_StartButtonEvent, *this, "m_StartButtonEvent");
    ViewControls::PlayClick();
}

void MainMenu::OnSettingsButtonClicked() {
    // Without a UIManager nothing opens, but the click is still heard.
    if (Core::UIManager* ui = Core::UIManager::Instance()) ui->Show<SettingsMenu>(true);
    ViewControls::PlayClick();
}

void MainMenu::OnShopButtonClicked() {
    if (Core::UIManager* ui = Core::UIManager::Instance()) ui->Show<ShopView>(true);
    ViewControls::PlayClick();
}

void MainMenu::OnRaceButtonClicked() {
    // Played before the campaign goes: the click comes from the audio manager that leaves with it.
    ViewControls::PlayClick();
    if (Gameplay::SequenceManager* sequence = Gameplay::SequenceManager::Registered())
        sequence->Leave(k_RaceMenuScene);
    else
        engine::SceneManager::LoadScene(k_RaceMenuScene);
}

} // namespace RizevOderer::Runner
