/*
 * Requests the main menu scene when the ready call arrives.
 */
#include "game/Runner/Menu/FirstLoad.h"

#include "engine/data/SceneManager.h"

void FirstLoad::OnVantorixReady() { engine::SceneManager::LoadScene("MainMenu"); }
