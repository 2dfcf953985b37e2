/*
 * Defines the registration function with an empty body, so calling it registers nothing.
 */
#include "engine/prefs/PrefsModule.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterPrefsTypes() {}

} // namespace engine
