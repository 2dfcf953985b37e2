#pragma once

namespace engine {

/// What the platform allows. A browser page without cross-origin isolation has no threads, and its
/// main thread must never sleep or wait (the page's animation frames pace the game): work meant for
/// a background thread runs on the main thread there, and waits are skipped.
class Platform {
  public:
#if defined(__EMSCRIPTEN__)
    static constexpr bool k_MayBlock = false;
#else
    static constexpr bool k_MayBlock = true;
#endif
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool k_Threads = false;
#else
    static constexpr bool k_Threads = true;
#endif
    /// Names the calling thread, so profilers and debuggers show whose time it is (where supported).
    static void NameCurrentThread(const char* name);
};

} // namespace engine
