# The game as a page: cadence.js + cadence.wasm + cadence.data (the assets and the fonts of
# the first download), loaded by web/index.html, all copied into <build>/page.
set(CADENCE_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
file(MAKE_DIRECTORY ${CADENCE_PAGE_DIR})
set_target_properties(cadence PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CADENCE_PAGE_DIR})

# Generated content (atlases, sounds) comes from the desktop build, which has the tools.
set(CADENCE_WEB_CONTENT_FROM ${CMAKE_SOURCE_DIR}/build/default/gen CACHE PATH
    "The gen/ folder of a desktop build whose atlases and sounds the page ships")
if(NOT IS_DIRECTORY ${CADENCE_WEB_CONTENT_FROM}/assets)
  message(FATAL_ERROR "No generated assets in ${CADENCE_WEB_CONTENT_FROM}: build the default preset first")
endif()
# The tutorial's song and the menus' music come with the page; every other song is
# downloaded when bought.
set(CADENCE_WEB_SHIPPED_SONGS 2253 0 1 CACHE STRING "The songs of the first download")
set(shipped_songs)
foreach(song ${CADENCE_WEB_SHIPPED_SONGS})
  set(mp3 content/mp3/${song}.mp3)
  list(APPEND shipped_songs "SHELL:--preload-file ${CADENCE_WEB_CONTENT_FROM}/${mp3}@${CADENCE_GEN_DIR}/${mp3}")
endforeach()
set(CADENCE_WEB_FONTS /usr/share/fonts/truetype/noto CACHE PATH "Where the shipped fonts come from")
set(web_fonts NotoSans-Regular.ttf NotoSansArabic-Regular.ttf NotoNaskhArabic-Regular.ttf
              NotoSansThai-Regular.ttf NotoSansHebrew-Regular.ttf)
set(font_stage ${CMAKE_BINARY_DIR}/web-fonts)
file(MAKE_DIRECTORY ${font_stage})
foreach(font ${web_fonts})
  file(COPY ${CADENCE_WEB_FONTS}/${font} DESTINATION ${font_stage})
endforeach()

# The page's network settings, read where the desktop reads its development defaults: the
# signing key of CADENCE_WEB_NET_CONFIG, and a content host and time service only when named
# here. Left empty, they are the server that serves the page, so the page fetches its songs
# from wherever it was opened (loopback, or this machine's address for a phone).
set(CADENCE_WEB_NET_CONFIG ${CMAKE_SOURCE_DIR}/tools/cdn/dev.cfg CACHE FILEPATH
    "Settings file whose signing key the page carries")
set(CADENCE_WEB_CDN_HOST "" CACHE STRING "Content host of the page; empty: the server that serves the page")
set(CADENCE_WEB_TIME_URL "" CACHE STRING "Time service of the page; empty: /time of the server that serves the page")
file(STRINGS ${CADENCE_WEB_NET_CONFIG} web_key_lines REGEX "^[ \t]*sign_key[ \t]*=")
if(NOT web_key_lines)
  message(WARNING "${CADENCE_WEB_NET_CONFIG} has no sign_key: the page cannot download songs")
endif()
set(web_net_config "# Made by the web build from ${CADENCE_WEB_NET_CONFIG}.\n")
foreach(line ${web_key_lines})
  string(APPEND web_net_config "${line}\n")
endforeach()
if(CADENCE_WEB_CDN_HOST)
  string(APPEND web_net_config "cdn_host = ${CADENCE_WEB_CDN_HOST}\n")
endif()
if(CADENCE_WEB_TIME_URL)
  string(APPEND web_net_config "time_url = ${CADENCE_WEB_TIME_URL}\n")
endif()
set(web_net_stage ${CMAKE_BINARY_DIR}/web-net)
file(MAKE_DIRECTORY ${web_net_stage})
file(CONFIGURE OUTPUT ${web_net_stage}/dev.cfg CONTENT "${web_net_config}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CADENCE_WEB_NET_CONFIG})

# What the page may read of the running game (Module.cadenceQuery).
target_sources(cadence PRIVATE ${CMAKE_SOURCE_DIR}/app/web/PageQuery.cpp)

# The game reads its assets where the desktop build has them (the paths of BuildInfo), so the
# files are packed under the same names.
target_link_options(cadence PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=0
  # wasm-ld drops the objects that register template loaders from static initialisers even
  # when --undefined names them; exporting their anchors keeps them.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_cadence_query,_cadence_render_template_loaders,_cadence_uikit_template_loaders
  --js-library ${CMAKE_SOURCE_DIR}/platform/backend/web/sdl-deps.js
  --pre-js ${CMAKE_SOURCE_DIR}/platform/backend/web/saves-pre.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=cadence_sdl_runtime_deps
  "-sEXPORTED_RUNTIME_METHODS=callMain,FS,UTF8ToString,stringToUTF8,lengthBytesUTF8"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
  "SHELL:--preload-file ${CADENCE_WEB_CONTENT_FROM}/assets@${CADENCE_GEN_DIR}/assets"
  "SHELL:--preload-file ${font_stage}@/fonts"
  "SHELL:--preload-file ${web_net_stage}/dev.cfg@${CMAKE_SOURCE_DIR}/tools/cdn/dev.cfg"
  ${shipped_songs})

# The page around the game.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/backend/web/page/*)
foreach(page_file ${page_files})
  get_filename_component(name ${page_file} NAME)
  configure_file(${page_file} ${CADENCE_PAGE_DIR}/${name} COPYONLY)
endforeach()
set_property(TARGET cadence APPEND PROPERTY LINK_DEPENDS ${web_net_stage}/dev.cfg
                                                         ${CMAKE_SOURCE_DIR}/platform/backend/web/sdl-deps.js
                                                         ${CMAKE_SOURCE_DIR}/platform/backend/web/saves-pre.js)
