# Every dependency is a Debian package installed by scripts/setup.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(glm REQUIRED)
  find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
endif()

if(BOOMRUSH_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BOOMRUSH_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The UI font: a free TTF from a Debian fonts package, copied into the staged and installed content
# (cmake/Package.cmake) as fonts/default.ttf, with the package's copyright file beside it.
find_file(BOOMRUSH_FONT NAMES Comfortaa-Bold.ttf
  PATHS /usr/share/fonts/truetype/comfortaa /usr/share/fonts/truetype
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(BOOMRUSH_FONT)
  set(BOOMRUSH_FONT_LICENSE /usr/share/doc/fonts-comfortaa/copyright)
else()
  find_file(BOOMRUSH_FONT NAMES DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(BOOMRUSH_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright)
endif()
