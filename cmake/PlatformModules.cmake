# The engine layer's modules, lowest first. Each is a static library that may include (and
# links) only the modules it names and what those name in turn; none may include game code.
# The build checks every include (cmake/CheckLayers.cmake) before it compiles a module.
# Used by the top-level CMakeLists.txt and by the check, which runs as a script.

macro(cadence_module name dir)
  list(APPEND CADENCE_PLATFORM_MODULES ${name})
  set(CADENCE_MODULE_${name}_DIR ${dir})
  set(CADENCE_MODULE_${name}_DEPS ${ARGN})
endmacro()

# Defines CADENCE_PLATFORM_MODULES and, for each, CADENCE_MODULE_<name>_DIR (a folder below
# the source root) and CADENCE_MODULE_<name>_DEPS. A folder of platform/ not listed here
# becomes a module of its own above all the listed ones.
macro(cadence_define_platform_modules source_dir)
  set(CADENCE_PLATFORM_MODULES)
  cadence_module(core platform/core)
  cadence_module(device platform/device core)
  cadence_module(scene platform/scene core device)
  cadence_module(store platform/store core)
  cadence_module(net platform/net core store)
  cadence_module(audio platform/audio core scene store)
  cadence_module(tween platform/tween core scene)
  cadence_module(assets platform/assets core scene store)
  cadence_module(render platform/render core device scene assets)
  cadence_module(backend platform/backend core audio)
  cadence_module(uikit platform/uikit core device scene assets render backend)
  cadence_module(fx platform/fx core scene assets render uikit)
  cadence_module(render_gl platform/render/gl core device scene assets render uikit fx)
  cadence_module(backend_headless platform/backend/headless core device scene backend uikit)
  cadence_module(backend_sdl platform/backend/sdl core device backend audio)
  set(_cadence_listed ${CADENCE_PLATFORM_MODULES})
  file(GLOB _cadence_folders LIST_DIRECTORIES true RELATIVE ${source_dir}/platform ${source_dir}/platform/*)
  foreach(_folder ${_cadence_folders})
    if(IS_DIRECTORY ${source_dir}/platform/${_folder} AND NOT DEFINED CADENCE_MODULE_${_folder}_DIR)
      cadence_module(${_folder} platform/${_folder} ${_cadence_listed})
    endif()
  endforeach()
endmacro()

# The module that owns `path` (relative to the source root): the longest module folder it
# lies in; empty when none.
function(cadence_module_of path out)
  set(best "")
  set(best_len 0)
  foreach(m ${CADENCE_PLATFORM_MODULES})
    set(dir "${CADENCE_MODULE_${m}_DIR}/")
    string(LENGTH "${dir}" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL dir AND len GREATER best_len)
      set(best ${m})
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()
