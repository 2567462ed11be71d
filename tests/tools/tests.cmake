# The tools' command lines are checked by running the built programs.
foreach(tool cadence-cdn cadence-preview)
  if(TARGET ${tool})
    add_dependencies(test_tools ${tool})
  endif()
endforeach()
