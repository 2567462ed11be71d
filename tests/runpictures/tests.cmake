# Runs of the built game in a window against a real cadence-cdn on loopback; alone, since a
# window paced in real time must not compete with the rest of the suite.
target_sources(test_runpictures PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/CdnProcess.cpp)
add_dependencies(test_runpictures cadence cadence-cdn)
if(TARGET cadence_content_songs)
  add_dependencies(test_runpictures cadence_content_songs)
endif()
set(CADENCE_TEST_PROPERTIES RUN_SERIAL TRUE)
