# The content tests render excerpts, decode the MP3s and measure their loudness: they link
# the renderer and mpg123, and need the generated songs.
if(TARGET cadence_music)
  target_link_libraries(test_content_songs PRIVATE cadence_music PkgConfig::MPG123)
  target_compile_definitions(test_content_songs PRIVATE CADENCE_SOUNDFONT="${CADENCE_SOUNDFONT}")
  if(TARGET cadence_content_songs)
    add_dependencies(test_content_songs cadence_content_songs)
  endif()
endif()
