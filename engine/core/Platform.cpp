/*
 * Names the calling thread through pthreads; under Emscripten the call does nothing.
 */
#include "engine/core/Platform.h"

#if !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif

namespace engine {

void Platform::NameCurrentThread([[maybe_unused]] const char* name) {
#if !defined(__EMSCRIPTEN__)
    pthread_setname_np(pthread_self(), name);
#endif
}

} // namespace engine
