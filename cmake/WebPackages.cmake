# The page's packages beyond the first download, each NAME.data + NAME.json in the page's
# folder (emscripten's file packager, its index kept apart), fetched and unpacked by
# platform/backend/web/packages-pre.js under the same paths the desktop reads:
#   cadence-music   the built-in songs (the tutorial's, the menus' music), right after the
#                   first frame; every other song is downloaded when bought
#   cadence-later   the assets of screens reached later (the equipment's sounds)
#   fonts-<script>  a writing system's faces, when text in it is first shown; which file is
#                   in which package is also written in platform/render/web/FontLookupWeb.cpp
set(CADENCE_WEB_SHIPPED_SONGS 2253 0 1 CACHE STRING "The built-in songs of the page")
set(CADENCE_WEB_FONTS /usr/share/fonts/truetype/noto CACHE PATH "Where the page's fonts come from")
set(CADENCE_WEB_CJK_FONT /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc CACHE FILEPATH
    "The CJK collection fetched for Chinese, Japanese and Korean text")
set(CADENCE_WEB_PACKAGER ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
if(NOT EXISTS ${CADENCE_WEB_PACKAGER})
  set(CADENCE_WEB_PACKAGER /usr/share/emscripten/tools/file_packager.py)
endif()

set(web_package_stage ${CMAKE_BINARY_DIR}/web-packages)
file(MAKE_DIRECTORY ${web_package_stage})
set(web_package_outputs)

# cadence_web_package(NAME ENTRIES src@dst... DEPENDS files...)
function(cadence_web_package name)
  cmake_parse_arguments(arg "" "" "ENTRIES;DEPENDS" ${ARGN})
  set(preload)
  foreach(entry ${arg_ENTRIES})
    list(APPEND preload --preload ${entry})
  endforeach()
  set(data ${CADENCE_PAGE_DIR}/${name}.data)
  set(index ${CADENCE_PAGE_DIR}/${name}.json)
  add_custom_command(
    OUTPUT ${data} ${index}
    COMMAND python3 ${CADENCE_WEB_PACKAGER} ${data} ${preload}
            --js-output=${web_package_stage}/${name}.js --separate-metadata --no-node
    COMMAND ${CMAKE_COMMAND} -E copy ${web_package_stage}/${name}.js.metadata ${index}
    DEPENDS ${arg_DEPENDS}
    COMMENT "Packing ${name} for the page"
    VERBATIM)
  set(web_package_outputs ${web_package_outputs} ${data} ${index} PARENT_SCOPE)
endfunction()

# The first download's fonts: the Latin, Greek and Cyrillic face every language starts with.
set(CADENCE_WEB_FIRST_FONTS ${web_package_stage}/first-fonts)
file(MAKE_DIRECTORY ${CADENCE_WEB_FIRST_FONTS})
file(COPY ${CADENCE_WEB_FONTS}/NotoSans-Regular.ttf DESTINATION ${CADENCE_WEB_FIRST_FONTS})

set(music_entries)
set(music_files)
foreach(song ${CADENCE_WEB_SHIPPED_SONGS})
  set(mp3 content/mp3/${song}.mp3)
  list(APPEND music_entries ${CADENCE_WEB_CONTENT_FROM}/${mp3}@${CADENCE_GEN_DIR}/${mp3})
  list(APPEND music_files ${CADENCE_WEB_CONTENT_FROM}/${mp3})
endforeach()
cadence_web_package(cadence-music ENTRIES ${music_entries} DEPENDS ${music_files})

# Folders of the generated assets that only later screens read; the first download leaves
# them out.
set(CADENCE_WEB_LATER_ASSETS Audio/Equip CACHE STRING
    "Folders of the generated assets fetched after the first download")
set(later_entries)
set(later_files)
set(web_later_excludes)
foreach(folder ${CADENCE_WEB_LATER_ASSETS})
  list(APPEND later_entries ${CADENCE_WEB_CONTENT_FROM}/assets/${folder}@${CADENCE_GEN_DIR}/assets/${folder})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CADENCE_WEB_CONTENT_FROM}/assets/${folder}/*)
  list(APPEND later_files ${files})
  list(APPEND web_later_excludes "SHELL:--exclude-file */assets/${folder}")
endforeach()
cadence_web_package(cadence-later ENTRIES ${later_entries} DEPENDS ${later_files})

foreach(pack "arabic:NotoSansArabic-Regular.ttf,NotoNaskhArabic-Regular.ttf" "hebrew:NotoSansHebrew-Regular.ttf"
             "thai:NotoSansThai-Regular.ttf")
  string(REPLACE ":" ";" parts ${pack})
  list(GET parts 0 script)
  list(GET parts 1 fonts)
  string(REPLACE "," ";" fonts ${fonts})
  set(entries)
  set(files)
  foreach(font ${fonts})
    list(APPEND entries ${CADENCE_WEB_FONTS}/${font}@/fonts/${font})
    list(APPEND files ${CADENCE_WEB_FONTS}/${font})
  endforeach()
  cadence_web_package(fonts-${script} ENTRIES ${entries} DEPENDS ${files})
endforeach()
get_filename_component(cjk_name ${CADENCE_WEB_CJK_FONT} NAME)
cadence_web_package(fonts-cjk ENTRIES ${CADENCE_WEB_CJK_FONT}@/fonts/${cjk_name} DEPENDS ${CADENCE_WEB_CJK_FONT})

add_custom_target(cadence_web_packages DEPENDS ${web_package_outputs})
add_dependencies(cadence cadence_web_packages)
