/*
 * Plays the button sound through the audio manager, or nothing when there is none.
 */
#include "game/Shared/UI/ViewControls.h"

#include "game/Shared/AudioManager.h"

namespace RizevOderer::Runner {

void ViewControls::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(SoundID::ButtonSound);
}

} // namespace RizevOderer::Runner
