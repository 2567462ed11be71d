# The command-line cases run the built game and the preview tool.
foreach(program cadence cadence-preview)
  if(TARGET ${program})
    add_dependencies(test_scenarios ${program})
  endif()
endforeach()
