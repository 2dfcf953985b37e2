#pragma once
#include "engine/core/Ref.h"
#include "engine/data/PersistentEvent.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Core/UI/View.h"
#include "game/Shared/RizevOdererButton.h"

namespace RizevOderer::Runner {

/// The audio and quality settings, opened over the main menu. Shown, it fills its controls from the audio
/// and quality managers before it listens to them, so showing it writes nothing; a change applies at once
/// (the managers store it when they are disabled). Its back button returns to the screen below.
class SettingsMenu : public Core::View {
  public:
    BR_COMPONENT(SettingsMenu)
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<RizevOdererButton> m_Button;
    engine::Ref<engine::Toggle> m_EnableMusicToggle;
    engine::Ref<engine::Toggle> m_EnableSfxToggle;
    engine::Ref<engine::Slider> m_AudioVolumeSlider;
    engine::Ref<engine::Slider> m_QualitySlider;

  private:
    void OnBackButtonClicked();
    void OnMusicToggled(bool on);
    void OnSfxToggled(bool on);
    void OnVolumeChanged(float volume);
    void OnQualityChanged(float value);

    /// The value-changed listeners added when shown, one per control, to take off when hidden.
    engine::PersistentEvent::ListenerId m_MusicListener = 0;
    engine::PersistentEvent::ListenerId m_SfxListener = 0;
    engine::PersistentEvent::ListenerId m_VolumeListener = 0;
    engine::PersistentEvent::ListenerId m_QualityListener = 0;
};

} // namespace RizevOderer::Runner
