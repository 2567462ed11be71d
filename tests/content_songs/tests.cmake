# The content tests render excerpts, decode the MP3s and measure their loudness: they link
# the renderer and mpg123, and need the generated songs.
if(TARGET cadence_music)
  target_link_libraries(test_content_songs PRIVATE cadence_music PkgConfig::MPG123)
  target_compile_definitions(test_content_songs PRIVATE CADENCE_SOUNDFONT="${CADENCE_SOUNDFONT}")
  if(TARGET cadence_content_songs)
    add_dependencies(test_content_songs cadence_content_songs)
  endif()
endif()

# Every song autoplayed headless through the game itself.
if(TARGET cadence_content_songs)
  add_test(NAME content_songs.Autoplay.EverySongToThreeStarsWithoutAMiss
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/autoplay_every_song.sh $<TARGET_FILE:cadence> ${CADENCE_GEN_DIR}
                   ${CMAKE_SOURCE_DIR}/assets/csv/song_list.csv)
  set_tests_properties(content_songs.Autoplay.EverySongToThreeStarsWithoutAMiss
                       PROPERTIES SKIP_RETURN_CODE 77 LABELS content_songs TIMEOUT 300)
endif()
