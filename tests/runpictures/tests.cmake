# Runs of the built game in a window against a real cadence-cdn on loopback. The window runs
# on the frame clock, so the pictures do not depend on how busy the machine is.
target_sources(test_runpictures PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/CdnProcess.cpp)
add_dependencies(test_runpictures cadence cadence-cdn)
if(TARGET cadence_content_songs)
  add_dependencies(test_runpictures cadence_content_songs)
endif()
