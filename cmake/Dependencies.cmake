# Every library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SPDLOG REQUIRED IMPORTED_TARGET spdlog)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng16)

# Build-time content tools.
pkg_check_modules(FLUIDSYNTH IMPORTED_TARGET fluidsynth)
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
find_library(MP3LAME_LIBRARY mp3lame)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h)
find_path(STB_INCLUDE_DIR stb/stb_image.h PATHS /usr/include)
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h PATHS /usr/include)
find_path(HTTPLIB_INCLUDE_DIR httplib.h PATHS /usr/include)

add_library(cadence_platform_deps INTERFACE)
add_library(cadence::platform_deps ALIAS cadence_platform_deps)
target_link_libraries(cadence_platform_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::FREETYPE PkgConfig::HARFBUZZ
  PkgConfig::FRIBIDI PkgConfig::FONTCONFIG PkgConfig::MPG123 PkgConfig::CURL
  PkgConfig::CRYPTO PkgConfig::SQLITE PkgConfig::SPDLOG PkgConfig::LIBPNG Threads::Threads)
if(STB_INCLUDE_DIR)
  target_include_directories(cadence_platform_deps INTERFACE ${STB_INCLUDE_DIR})
endif()
if(TWEENY_INCLUDE_DIR)
  target_include_directories(cadence_platform_deps INTERFACE ${TWEENY_INCLUDE_DIR})
endif()

# Command-line parsing for the programs (the game and the tools).
add_library(cadence_cli11 INTERFACE)
add_library(cadence::cli11 ALIAS cadence_cli11)
target_link_libraries(cadence_cli11 INTERFACE CLI11::CLI11)
