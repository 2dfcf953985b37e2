#include "app/Registration.h"

// Each module's registration function is listed here, once.

namespace app {

void RegisterAllTypes() {
    static bool s_Done = false;
    if (s_Done) return;
    s_Done = true;
}

} // namespace app
