/*
 * Moves settings between the screen's controls and the audio and quality managers, in both
 * directions. OnEnable copies the managers' current values into the controls and then subscribes;
 * from then on a control's event runs through Forward to one of the On... handlers, which passes
 * the value to a manager. OnDisable undoes the subscriptions, using the ids that OnEnable stored.
 * Managers are looked up again at each use and not kept, so a missing one makes a handler do
 * nothing.
 */
#include "game/Shared/UI/SettingsMenu.h"

#include "engine/data/FieldVisitor.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/AudioManager.h"
#include "game/Shared/QualityManager.h"
#include "game/Shared/UI/ViewControls.h"

#include <variant>

namespace RizevOderer::Runner {

namespace {

/// Adds a listener that passes the event's value of type V on; a value of another type is not passed.
template <class V, class F> engine::PersistentEvent::ListenerId Forward(engine::PersistentEvent& event, F handler) {
    // The handler is captured by value because the listener outlives this call. The returned id
    // has to be kept, as TakeOff needs it to remove the listener.
    return event.AddListener([handler](const engine::PersistentEvent::Argument& argument) {
        if (const V* value = std::get_if<V>(&argument)) handler(*value);
    });
}

// An id of 0 means that no listener was added. The id is cleared even when the widget is gone, so
// a second call does nothing and a stale id is not used after the next OnEnable.
template <class W> void TakeOff(const engine::Ref<W>& widget, engine::PersistentEvent::ListenerId& id) {
    if (id && widget) widget->onValueChanged.RemoveListener(id);
    id = 0;
}

} // namespace

void SettingsMenu::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Button);
    BR_FIELD(v, m_EnableMusicToggle);
    BR_FIELD(v, m_EnableSfxToggle);
    BR_FIELD(v, m_AudioVolumeSlider);
    BR_FIELD(v, m_QualitySlider);
}

void SettingsMenu::OnEnable() {
    AudioManager* audio = AudioManager::Instance();
    QualityManager* quality = QualityManager::Instance();
    // Filled without notifying, and before listening: showing the screen changes no setting.
    if (audio && m_EnableMusicToggle) m_EnableMusicToggle->SetIsOnWithoutNotify(audio->EnableMusic());
    if (audio && m_EnableSfxToggle) m_EnableSfxToggle->SetIsOnWithoutNotify(audio->EnableSfx());
    if (audio && m_AudioVolumeSlider) m_AudioVolumeSlider->SetValueWithoutNotify(audio->MasterVolume());
    // The slider works in floats, so the level is cast here and turned back by LevelFromSlider in
    // OnQualityChanged.
    if (quality && m_QualitySlider) m_QualitySlider->SetValueWithoutNotify(static_cast<float>(quality->QualityLevel()));

    ViewControls::Listen(m_Button, this, &SettingsMenu::OnBackButtonClicked, "m_Button");
    // For each of the four value controls, a missing one is reported and its id stays 0, which
    // makes TakeOff skip it in OnDisable. The other controls are still connected.
    if (m_EnableMusicToggle)
        m_MusicListener = Forward<bool>(m_EnableMusicToggle->onValueChanged, [this](bool on) { OnMusicToggled(on); });
    else
        ViewControls::Missing(*this, "m_EnableMusicToggle");
    if (m_EnableSfxToggle)
        m_SfxListener = Forward<bool>(m_EnableSfxToggle->onValueChanged, [this](bool on) { OnSfxToggled(on); });
    else
        ViewControls::Missing(*this, "m_EnableSfxToggle");
    if (m_AudioVolumeSlider)
        m_VolumeListener =
            Forward<float>(m_AudioVolumeSlider->onValueChanged, [this](float volume) { OnVolumeChanged(volume); });
    else
        ViewControls::Missing(*this, "m_AudioVolumeSlider");
    if (m_QualitySlider)
        m_QualityListener =
            Forward<float>(m_QualitySlider->onValueChanged, [this](float value) { OnQualityChanged(value); });
    else
        ViewControls::Missing(*this, "m_QualitySlider");
}

// The button's handler is found again by binding the same object and method as in OnEnable, while
// the value controls are released by id. The two must stay paired, or a hidden screen would go on
// reacting and each new showing would add another listener.
void SettingsMenu::OnDisable() {
    ViewControls::StopListening(m_Button, this, &SettingsMenu::OnBackButtonClicked);
    TakeOff(m_EnableMusicToggle, m_MusicListener);
    TakeOff(m_EnableSfxToggle, m_SfxListener);
    TakeOff(m_AudioVolumeSlider, m_VolumeListener);
    TakeOff(m_QualitySlider, m_QualityListener);
}

void SettingsMenu::OnBackButtonClicked() {
    if (Core::UIManager* ui = Core::UIManager::Instance()) ui->GoBack();
}

void SettingsMenu::OnMusicToggled(bool on) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetEnableMusic(on);
}

void SettingsMenu::OnSfxToggled(bool on) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetEnableSfx(on);
}

void SettingsMenu::OnVolumeChanged(float volume) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMasterVolume(volume);
}

// Converts before storing, since the slider reports a float and the manager takes a level.
void SettingsMenu::OnQualityChanged(float value) {
    if (QualityManager* quality = QualityManager::Instance())
        quality->SetQualityLevel(QualityManager::LevelFromSlider(value));
}

} // namespace RizevOderer::Runner
