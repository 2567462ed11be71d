# The web build's libraries: the C libraries built by scripts/web-deps from Debian's source
# packages into a prefix keyed by their versions, the header-only ones from Debian's
# /usr/include. Defines the same targets as Dependencies.cmake for the game's code.
if(NOT CADENCE_WEB_DEPS_PREFIX)
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps --prefix
    OUTPUT_VARIABLE prefix
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE prefix_rc)
  if(NOT prefix_rc EQUAL 0 OR NOT IS_DIRECTORY "${prefix}")
    message(FATAL_ERROR "The web libraries are not built: run scripts/web-deps first")
  endif()
  set(CADENCE_WEB_DEPS_PREFIX ${prefix} CACHE PATH "Prefix of the web build's C libraries")
endif()
message(STATUS "Web libraries from ${CADENCE_WEB_DEPS_PREFIX}")

function(cadence_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${arg_LIBS})
    list(APPEND libs ${CADENCE_WEB_DEPS_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set(includes ${CADENCE_WEB_DEPS_PREFIX}/include)
  foreach(inc ${arg_INCLUDES})
    list(APPEND includes ${CADENCE_WEB_DEPS_PREFIX}/include/${inc})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

cadence_web_library(cadence_web_sdl2 LIBS SDL2 INCLUDES SDL2)
cadence_web_library(cadence_web_freetype LIBS freetype INCLUDES freetype2)
cadence_web_library(cadence_web_harfbuzz LIBS harfbuzz INCLUDES harfbuzz)
cadence_web_library(cadence_web_fribidi LIBS fribidi INCLUDES fribidi)
cadence_web_library(cadence_web_mpg123 LIBS mpg123)
cadence_web_library(cadence_web_sqlite LIBS sqlite3)

# Header-only libraries: Debian's copies, each folder linked into one include folder of its
# own, so that nothing else of the host's /usr/include can be picked up by mistake.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder glm nlohmann fmt spdlog CLI stb tweeny fast_float)
  if(NOT IS_DIRECTORY /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} missing (scripts/setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()
add_library(cadence_web_headers INTERFACE)
target_include_directories(cadence_web_headers SYSTEM INTERFACE ${web_headers})
target_compile_definitions(cadence_web_headers INTERFACE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL
                                                         SPDLOG_HEADER_ONLY)

add_library(glm::glm ALIAS cadence_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS cadence_web_headers)
add_library(fmt::fmt ALIAS cadence_web_headers)
add_library(cadence_platform_deps INTERFACE)
add_library(cadence::platform_deps ALIAS cadence_platform_deps)
target_link_libraries(cadence_platform_deps INTERFACE
  cadence_web_headers cadence_web_sdl2 cadence_web_harfbuzz cadence_web_freetype cadence_web_fribidi
  cadence_web_mpg123 cadence_web_sqlite)
add_library(cadence_cli11 INTERFACE)
add_library(cadence::cli11 ALIAS cadence_cli11)
target_link_libraries(cadence_cli11 INTERFACE cadence_web_headers)

# The renderer's GL header: WebGL2's GLES 3 in place of libepoxy.
target_include_directories(cadence_platform_deps INTERFACE ${CMAKE_SOURCE_DIR}/platform/render/gl/web/include)
