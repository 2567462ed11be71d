# The command-line cases run the built game and the preview tool; the kept walks play songs.
foreach(target cadence cadence-preview cadence_content_songs)
  if(TARGET ${target})
    add_dependencies(test_scenarios ${target})
  endif()
endforeach()
