# The browser build's libraries (Emscripten): SDL2, SDL2_mixer, Bullet and SQLite that scripts/web
# built from Debian's source packages into BOOMRUSH_WEB_PREFIX, and the header-only ones copied there.
# They get the same target names the native build takes from pkg-config and CMake packages.
set(BOOMRUSH_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser build's libraries")
if(NOT EXISTS "${BOOMRUSH_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BOOMRUSH_WEB_PREFIX='${BOOMRUSH_WEB_PREFIX}' holds no libSDL2.a: build through scripts/web")
endif()
set(_web_inc ${BOOMRUSH_WEB_PREFIX}/include)
function(boomrush_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs "")
  foreach(l ${ARGN})
    list(APPEND libs ${BOOMRUSH_WEB_PREFIX}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
boomrush_web_library(PkgConfig::SDL2 SDL2)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${_web_inc}/SDL2 ${_web_inc})
boomrush_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
target_include_directories(PkgConfig::SDL2_MIXER SYSTEM INTERFACE ${_web_inc}/SDL2)
# Emscripten brings EGL and GLES 3 (WebGL2) itself.
add_library(PkgConfig::EGL INTERFACE IMPORTED)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
boomrush_web_library(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
set(BULLET_INCLUDE_DIRS ${_web_inc}/bullet)
boomrush_web_library(PkgConfig::SQLITE sqlite3)
target_include_directories(PkgConfig::SQLITE SYSTEM INTERFACE ${_web_inc})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_web_inc})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${_web_inc})
set(STB_INCLUDE_DIR ${_web_inc}/stb)

# CMake 3.25 defines no whole-archive linking for Emscripten.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
# Routines resume one another by symmetric transfer: without tail calls the stack would grow.
# -fwasm-exceptions: the JSON reader's try/catch. The coroutine header is the Coroutines TS one.
add_compile_options(-mtail-call -fwasm-exceptions)
add_link_options(-mtail-call -fwasm-exceptions)
