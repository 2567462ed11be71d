# cmake -DSOURCE_DIR=<root> -P cmake/CheckLayers.cmake
#
# Fails when a file of platform/ includes game code (any other top-level folder of the
# source root) or a platform module its own module may not use (cmake/PlatformModules.cmake).
# Every offending line is listed.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PlatformModules.cmake)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<source root>")
endif()
cadence_define_platform_modules(${SOURCE_DIR})

# What each module may reach: its dependencies, all the way down.
foreach(m ${CADENCE_PLATFORM_MODULES})
  set(reach ${CADENCE_MODULE_${m}_DEPS})
  set(i 0)
  list(LENGTH reach n)
  while(i LESS n)
    list(GET reach ${i} d)
    foreach(dd ${CADENCE_MODULE_${d}_DEPS})
      if(NOT dd IN_LIST reach)
        list(APPEND reach ${dd})
      endif()
    endforeach()
    math(EXPR i "${i} + 1")
    list(LENGTH reach n)
  endwhile()
  set(REACH_${m} ${reach})
endforeach()

file(GLOB roots LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(game_roots)
foreach(r ${roots})
  if(IS_DIRECTORY ${SOURCE_DIR}/${r} AND NOT r STREQUAL "platform" AND NOT r MATCHES "^\\.")
    list(APPEND game_roots ${r})
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.hpp
     ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.inl)
set(problems)
foreach(f ${files})
  cadence_module_of(${f} own)
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" first "${included}")
    if(first STREQUAL "platform")
      cadence_module_of(${included} target)
      if(target AND NOT target STREQUAL own AND NOT target IN_LIST REACH_${own})
        list(APPEND problems "${f}: module ${own} may not include ${included} (module ${target})")
      endif()
    elseif(first IN_LIST game_roots)
      list(APPEND problems "${f}: the engine layer may not include ${included} (outside platform/)")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layer check failed:\n  ${text}")
endif()
